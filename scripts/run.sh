#!/bin/sh
# Installs what is missing, builds the programs, and starts the editor.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Only the programs and what they load: the tests and benchmarks are built by
# ./scripts/test.sh, in the same build folder.
./scripts/build.sh suite_programs
exec "${BUILD_DIR:-build}/bin/Dalvex" "$@"
