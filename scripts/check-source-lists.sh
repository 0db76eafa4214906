#!/bin/sh
# Names each C++ source or header below the given folders of the source tree
# that no target of the build lists, and fails when there is one: a file
# left out of its CMakeLists.txt. Folders of test fixtures are not sources.
# Usage: check-source-lists.sh SOURCE_DIR LISTED_SOURCES_FILE FOLDER...
set -eu
src=$1
listed=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -n "s|^$src/||p" "$listed" | sort -u >"$work/listed"
(cd "$src" && find "$@" \( -name fixtures -o -name '*_corpus' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print) | sort -u >"$work/found"
comm -23 "$work/found" "$work/listed" >"$work/missing"
if [ -s "$work/missing" ]; then
    echo "Listed by no target:"
    cat "$work/missing"
    exit 1
fi
echo "Every file is listed ($(wc -l <"$work/found") files)."
