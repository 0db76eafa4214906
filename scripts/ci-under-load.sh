#!/bin/sh
# Runs the whole CI (install check, build, every test) on a fresh clone, on two
# cores, while two busy processes of its own compete for the same cores: the
# machine CI may meet. Prints the build and test wall times and the slowest
# tests, and ends the busy processes when done (they also end by themselves
# after two hours).
#   scripts/ci-under-load.sh [commit]     (default: main)
set -eu
cd "$(dirname "$0")/.."
source_repo=$(pwd)
commit=${1:-main}
cores=${CI_LOAD_CORES:-0,1}

work=$(mktemp -d "${TMPDIR:-/tmp}/ci-under-load.XXXXXX")
busy=""
cleanup() {
    for pid in $busy; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

git clone -q "$source_repo" "$work/clone"
git -C "$work/clone" checkout -q "$commit"
echo "Fresh clone of $(git -C "$work/clone" rev-parse --short HEAD) in $work/clone, cores $cores"

for n in 1 2; do
    taskset -c "$cores" timeout 7200 sh -c 'while :; do :; done' &
    busy="$busy $!"
done

cd "$work/clone"
./scripts/install-deps.sh
start=$(date +%s)
SUITE_WARNINGS_AS_ERRORS=ON BUILD_TESTING=ON taskset -c "$cores" ./scripts/build.sh > "$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
built=$(date +%s)
status=0
(
    export QT_QPA_PLATFORM=offscreen
    [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
    cd build
    taskset -c "$cores" ctest --output-on-failure --parallel 2 --timeout 600
) > "$work/test.log" 2>&1 || status=$?
tested=$(date +%s)

echo "build: $((built - start)) s, tests: $((tested - built)) s, all: $((tested - start)) s"
grep -E 'tests passed|tests failed' "$work/test.log" || true
echo "slowest tests:"
grep -E '^ *[0-9]+/[0-9]+ Test +#' "$work/test.log" \
    | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -20
if [ "$status" -ne 0 ]; then
    grep -E '\(Failed\)|\(Timeout\)|\(SEGFAULT\)|Not Run' "$work/test.log" || true
    echo "logs: $work"
    exit "$status"
fi
rm -rf "$work"
