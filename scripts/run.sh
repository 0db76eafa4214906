#!/bin/sh
# Installs what is missing, builds, and starts the editor.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec "${BUILD_DIR:-build}/bin/Dalvex" "$@"
