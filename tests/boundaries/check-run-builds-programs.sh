#!/bin/sh
# The run command builds the programs alone, then starts the editor; the test
# command, in the same build folder, turns the tests on and builds them all.
# The scripts run in a copy of the tree's scripts with cmake, ctest and the
# editor standing in: each records how it was called.
# Usage: check-run-builds-programs.sh SOURCE_DIR
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/stand-ins" "$work/tree/build/bin"
cp "$src/scripts/run.sh" "$src/scripts/build.sh" "$src/scripts/test.sh" "$work/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/install-deps.sh"
log="$work/calls"
for tool in cmake ctest; do
    cat >"$work/stand-ins/$tool" <<STANDIN
#!/bin/sh
echo "$tool \$*" >>"$log"
# A configure leaves the build file behind, as CMake does.
case " \$* " in *" -B "*) touch "$work/tree/build/build.ninja" ;; esac
exit 0
STANDIN
    chmod +x "$work/stand-ins/$tool"
done
printf '#!/bin/sh\necho "Dalvex $*" >>"%s"\n' "$log" >"$work/tree/build/bin/Dalvex"
chmod +x "$work/tree/scripts/"*.sh "$work/tree/build/bin/Dalvex"

fail() {
    echo "$1"
    echo "The calls were:"
    cat "$log"
    exit 1
}

PATH="$work/stand-ins:$PATH" JOBS=2 sh "$work/tree/scripts/run.sh" page.html >/dev/null
grep -q '^cmake --build build --parallel 2 --target suite_programs$' "$log" ||
    fail "run.sh did not build the programs alone (target suite_programs)"
[ "$(grep -c '^cmake --build' "$log")" -eq 1 ] || fail "run.sh built more than once"
grep -q '^Dalvex page.html$' "$log" || fail "run.sh did not start the editor with its arguments"
if grep '^cmake -S' "$log" | grep -q 'BUILD_TESTING=OFF'; then
    fail "run.sh turned the tests off in the build folder"
fi
# The test command compiles with warnings as errors: were the programs built
# otherwise, it would compile every one of them again.
grep '^cmake -S' "$log" | grep -q -- '-DSUITE_WARNINGS_AS_ERRORS=ON' ||
    fail "run.sh compiled the programs with other flags than test.sh, which would compile them again"

: >"$log"
PATH="$work/stand-ins:$PATH" JOBS=2 sh "$work/tree/scripts/test.sh" >/dev/null
if grep '^cmake -S' "$log" | grep -q -- '-DSUITE_WARNINGS_AS_ERRORS=OFF'; then
    fail "test.sh compiled with other flags than run.sh"
fi
grep -q '^cmake -S \. -B build .*-DBUILD_TESTING=ON' "$log" ||
    fail "test.sh did not turn the tests on in the build folder run.sh made"
grep -q '^cmake --build build --parallel 2$' "$log" || fail "test.sh did not build everything"
grep -q '^ctest ' "$log" || fail "test.sh ran no tests"
echo "run.sh builds the programs alone; test.sh turns the tests on and builds everything"
