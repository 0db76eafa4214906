#!/bin/sh
# The target suite_programs builds every program and every library the
# programs load, and nothing of the tests or the benchmarks.
# Usage: check-programs-target.sh BUILD_DIR [NINJA]
set -eu
build=$1
ninja=${2:-ninja}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ninja" -C "$build" -t commands suite_programs >"$work/commands" 2>&1 || {
    cat "$work/commands"
    echo "The build has no target suite_programs"
    exit 1
}
status=0
for output in bin/Dalvex bin/Tarvik bin/opener bin/lumtap bin/vbsrun dalvex-webengine.so dalvex-ftp.so \
    tarvik-sound.so opener-messagebox.so classes/DalvexSamples.so; do
    if ! grep -q -- "-o [^ ]*$output\( \|\$\)" "$work/commands"; then
        echo "Not built by suite_programs: $output"
        status=1
    fi
done
if grep -E -- '-c [^ ]*/(tests|bench)/' "$work/commands" | head -5 | grep .; then
    echo "suite_programs compiles the tests or benchmarks (above)"
    status=1
fi
if grep -q -i 'gtest\|Qt6::Test\|libQt6Test' "$work/commands"; then
    echo "suite_programs links GoogleTest or Qt Test"
    status=1
fi
[ "$status" -eq 0 ] && echo "suite_programs builds $(grep -c . "$work/commands") steps, none of the tests"
exit "$status"
