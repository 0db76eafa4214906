#!/bin/sh
# Configures and builds the suite into ./build (or $BUILD_DIR): everything, or
# only the targets named as arguments (suite_programs: the programs and what
# they load, without the tests and benchmarks).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The compiler cache serves every clone of the suite, wherever it lies.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# Options from the environment, kept in the build folder once given:
# SUITE_WARNINGS_AS_ERRORS=ON (as CI sets it) stops the build at any warning;
# BUILD_TESTING=OFF builds the programs alone, without GoogleTest and Qt Test.
options=""
[ -n "${SUITE_WARNINGS_AS_ERRORS:-}" ] && options="$options -DSUITE_WARNINGS_AS_ERRORS=$SUITE_WARNINGS_AS_ERRORS"
[ -n "${BUILD_TESTING:-}" ] && options="$options -DBUILD_TESTING=$BUILD_TESTING"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    # shellcheck disable=SC2086
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $options
elif [ -n "$options" ]; then
    # shellcheck disable=SC2086
    cmake -S . -B "$BUILD_DIR" $options >/dev/null
fi
# The moc step runs again only when its time stamp is gone. Without this, a
# header added with Q_OBJECT (listed in its CMakeLists.txt, so CMake 3.25
# configures again) or a header that gains Q_OBJECT is never given to moc, and
# the link fails on its missing vtable until the step is forced; tried on a
# two-file project: the build fails without this line and passes with it.
find "$BUILD_DIR" -path '*_autogen/timestamp' -delete 2>/dev/null || true
if [ "$#" -gt 0 ]; then
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" --target "$@"
else
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
fi
