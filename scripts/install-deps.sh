#!/bin/sh
# Installs the Debian 12 packages the suite needs to build, run and test,
# only those that are missing. The tests of the built programs run them on a
# private desktop: Xvfb, the openbox window manager, a session bus with the
# accessibility bus (read through python3-gi), and gdb for a crash's backtrace;
# and on a private Wayland desktop: weston's headless compositor, reached
# through Qt's wayland platform (qt6-wayland).
set -eu

PACKAGES="build-essential cmake ninja-build ccache pkg-config
qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev
qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev libgl-dev
libcurl4-openssl-dev libx11-dev libxcb1-dev libfontconfig-dev libgtest-dev libgmock-dev
qt6-multimedia-dev
python3-pyftpdlib xdg-utils desktop-file-utils xvfb xauth xdotool
openbox dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi x11-utils
libgl1-mesa-dri gdb weston qt6-wayland"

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
