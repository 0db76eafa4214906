#!/bin/sh
# Builds the suite with the address and undefined-behaviour sanitizers into a
# build folder of its own (build-sanitize, or $BUILD_DIR) and runs the whole
# test suite there, stopping at the first report from our own code.
# Not part of .ci/run: the run takes about 45 minutes.
#   JOBS=3 ./scripts/sanitize.sh [ctest arguments, e.g. -R tests_platform]
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build-sanitize}
# The compiler cache serves every clone of the suite, wherever it lies.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Without precompiled headers: this build also shows that every file includes
# what it uses, which the precompiled headers of the other builds would hide.
# Warnings are errors, as in CI, also in a build folder made before: code that
# the sanitizers switch off must leave no warning behind either.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS="$FLAGS" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" -DSUITE_PRECOMPILED_HEADERS=OFF \
        -DSUITE_WARNINGS_AS_ERRORS=ON
else
    cmake -S . -B "$BUILD_DIR" -DSUITE_PRECOMPILED_HEADERS=OFF -DSUITE_WARNINGS_AS_ERRORS=ON >/dev/null
fi
find "$BUILD_DIR" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"

# Reports from the web engine's own library (which we do not build) are
# suppressed by that library's name in scripts/sanitize-*.supp (each sanitizer
# reads its own file); every other report stops the test. The one exception:
# the sized-delete check cannot be limited to a library, and the web engine
# trips it whenever a page goes, so it is off; in our own code the compiler's
# -Wdelete-non-virtual-dtor (part of -Wall) stands in for it.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:new_delete_type_mismatch=0:suppressions=$ROOT/scripts/sanitize-asan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/scripts/sanitize-ubsan.supp"
export QT_QPA_PLATFORM=offscreen
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 1800 "$@"
