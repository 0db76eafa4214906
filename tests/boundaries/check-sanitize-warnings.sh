#!/bin/sh
# The sanitizer run builds with warnings as errors, as CI builds, both in a
# build folder it makes and in one made before (by an older run, or by hand
# without the option). The script runs in a copy of the tree's scripts with
# cmake and ctest standing in: each records how it was called.
# Usage: check-sanitize-warnings.sh SOURCE_DIR
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/stand-ins"
cp "$src/scripts/sanitize.sh" "$work/tree/scripts/"
log="$work/calls"
: >"$log"
for tool in cmake ctest; do
    cat >"$work/stand-ins/$tool" <<STANDIN
#!/bin/sh
echo "$tool \$*" >>"$log"
exit 0
STANDIN
    chmod +x "$work/stand-ins/$tool"
done

fail() {
    echo "$1"
    echo "The calls were:"
    cat "$log"
    exit 1
}

for folder in fresh existing; do
    : >"$log"
    build="$work/tree/build-$folder"
    mkdir -p "$build"
    [ "$folder" = existing ] && : >"$build/build.ninja"
    PATH="$work/stand-ins:$PATH" BUILD_DIR="$build" JOBS=2 sh "$work/tree/scripts/sanitize.sh" >/dev/null
    grep -q '^cmake -S' "$log" || fail "sanitize.sh did not configure the $folder build folder"
    grep '^cmake -S' "$log" | grep -q -- '-DSUITE_WARNINGS_AS_ERRORS=ON' ||
        fail "sanitize.sh configured the $folder build folder without warnings as errors"
    grep -q '^cmake --build' "$log" || fail "sanitize.sh did not build in the $folder build folder"
done
echo "sanitize.sh builds with warnings as errors, in a fresh build folder and in an existing one"
