#!/bin/sh
# Installs what is missing, builds the programs, and starts the editor.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Only the programs and what they load: the tests and benchmarks are built by
# ./scripts/test.sh, in the same build folder. The programs are compiled with
# the flags the test command gives them (a warning stops the build there, and
# the tree builds without one), so that it takes them as they are.
SUITE_WARNINGS_AS_ERRORS=ON ./scripts/build.sh suite_programs
exec "${BUILD_DIR:-build}/bin/Dalvex" "$@"
