#!/bin/sh
# Installs the Debian 12 packages the suite needs to build, run and test,
# only those that are missing.
set -eu

PACKAGES="build-essential cmake ninja-build ccache pkg-config
qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev
qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev libgl-dev
libcurl4-openssl-dev libx11-dev libgtest-dev libgmock-dev
qt6-multimedia-dev
python3-pyftpdlib xdg-utils desktop-file-utils xvfb xauth xdotool"

missing=""
for pkg in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
