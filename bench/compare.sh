#!/bin/sh
# Runs every bench program that two builds both have, the old build's and the
# new one's taking turns, a few rounds, and prints for each figure its median
# in both and the ratio new / old (for a rate, such as lines/s, higher is
# better). A figure is a number in a line of a bench's output; lines are
# matched by their words with the numbers and spacing left out (a line that
# comes again, by its order), so a line worded differently in the two builds
# is not compared, and numbers that never vary (counts, sizes) are left out.
#
#   taskset -c 2-7 bench/compare.sh OLD_BIN NEW_BIN [rounds] [bench ...]
#
# OLD_BIN and NEW_BIN are the builds' program folders (build/bin); rounds
# default to 3; without names every bench both have runs (bench_ left off the
# names). The outputs stay in the folder named at the end. The slowest benches
# get shorter runs below; COMPARE_ARGS_<name> gives a bench other arguments.
set -eu
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
rounds=${3:-3}
[ $# -gt 3 ] && shift 3 || shift $#
names=${*:-$(cd "$new" && ls bench_* | sed 's/^bench_//')}
out=$(mktemp -d /tmp/bench-compare.XXXXXX)
arguments() {
    eval "given=\${COMPARE_ARGS_$1-unset}"
    [ "$given" != unset ] && { echo "$given"; return; }
    case $1 in
        designview_typing) echo 200 ;;
        designview_load | welcome_allfiles) echo 3 ;;
        console_throughput) echo 200000 ;;
        ftp_transfer) echo 20 3 ;;
        ftp_delete) echo 300 3 ;;
    esac
}
for name in $names; do
    # The hand-off bench's floor is a helper, not a bench of its own.
    [ "$name" = dde_floor_sender ] && continue
    [ -x "$old/bench_$name" ] && [ -x "$new/bench_$name" ] || continue
    for round in $(seq "$rounds"); do
        for side in old new; do
            eval "dir=\$$side"
            log="$out/$name.$side.$round"
            echo "$name round $round: $side" >&2
            if ! (cd "$dir" && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
                  timeout 1200 "./bench_$name" $(arguments "$name")) >"$log" 2>"$log.err"; then
                echo "  failed, see $log.err" >&2
                mv "$log" "$log.failed"
            fi
        done
    done
done
python3 - "$out" <<'PY'
import glob, os, re, statistics, sys
out = sys.argv[1]
number = re.compile(r'[-+]?\d+(?:\.\d+)?')
figures = {}  # (bench, line words, nth such line, index) -> {'old': [...], 'new': [...]}
labels = {}
for path in sorted(glob.glob(os.path.join(out, '*.*.*'))):
    bench, side, round = os.path.basename(path).rsplit('.', 2)
    if not round.isdigit():
        continue
    seen = {}
    for line in open(path, errors='replace'):
        words = ' '.join(number.sub('#', line).split())
        seen[words] = seen.get(words, 0) + 1
        for index, match in enumerate(number.finditer(line)):
            key = (bench, words, seen[words], index)
            if key not in labels:
                parts = words.split('#')
                before = '#'.join(parts[:index + 1]).strip()
                unit = parts[index + 1].split()[0] if parts[index + 1].split() else ''
                if len(before) > 44:
                    before = before[:14] + '..' + before[-28:]
                labels[key] = (before + ' * ' + unit).strip()
            figures.setdefault(key, {'old': [], 'new': []})[side].append(float(match.group()))
print('%-20s %-50s %11s %11s %6s' % ('bench', 'figure (* the number)', 'before', 'after', 'ratio'))
for key in sorted(figures, key=lambda k: k[0]):
    values = figures[key]
    if not values['old'] or not values['new'] or len(set(values['old'] + values['new'])) == 1:
        continue
    before, after = statistics.median(values['old']), statistics.median(values['new'])
    ratio = '%6.2f' % (after / before) if before else '     -'
    print('%-20s %-50s %11.5g %11.5g %s' % (key[0], labels[key][:50], before, after, ratio))
print('outputs in', out)
PY
