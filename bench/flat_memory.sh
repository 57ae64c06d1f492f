#!/usr/bin/env bash
# Peak memory of a run over a large input (1 GiB by default) against a run
# over 1 MiB of the same text: the translation streams, so memory stays flat.
# Also checks that the large output is complete and correct.
#
#   bench/flat_memory.sh [MiB of input]
#
# XLATSRC names the program (default: build/default/src/driver/xlatsrc, built
# with the default preset when missing). FLAT_MEMORY_SLACK_KIB is the growth
# in peak memory allowed over the small run (default 8192). Needs
# /usr/bin/time (package time) and about twice the input's size on TMPDIR.
set -euo pipefail
cd "$(dirname "$0")/.."

mib=${1:-1024}
slack_kib=${FLAT_MEMORY_SLACK_KIB:-8192}
program=${XLATSRC:-build/default/src/driver/xlatsrc}
if [ ! -x "$program" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target xlatsrc
fi
program=$(realpath "$program")
definitions=$(realpath definitions/default.def)

work=$(mktemp -d "${TMPDIR:-/tmp}/xlatsrc-flat-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# About 1 MiB of whole lines, so that the large input's translation is the small
# one's, repeated.
line='цел главная(пусто) { печатьф("Привет, %s\n", "мир"); /* цел итог */ вернуть 0; } // конец'
line_bytes=$(printf '%s\n' "$line" | wc -c)
{ yes "$line" || true; } | head -n $((1048576 / line_bytes)) >block.c
for _ in $(seq "$mib"); do cat block.c; done >large.c

# Runs xlatsrc on $1 into $2; prints its peak resident memory in KiB.
peak_kib() {
    LC_ALL=C.UTF-8 /usr/bin/time -v -o time.log "$program" "$1" "$2" "$definitions" >run.log
    grep -q '^Generated: ' run.log || { cat run.log >&2; exit 1; }
    sed -n 's/^\s*Maximum resident set size (kbytes): //p' time.log
}
elapsed() { sed -n 's/.*Elapsed (wall clock) time.*): //p' time.log; }

small=$(peak_kib block.c block.out)
large=$(peak_kib large.c large.out)
large_time=$(elapsed)

# The output: the block's translation (without the final space) $mib times, then the space.
head -c -1 block.out >block.translated
if ! { for _ in $(seq "$mib"); do cat block.translated; done; printf ' '; } | cmp -s - large.out; then
    echo "the output of the large run is not the expected translation" >&2
    exit 1
fi

echo "input of 1 MiB: peak ${small} KiB"
echo "input of ${mib} MiB: peak ${large} KiB, ${large_time} (m:ss)"
if [ "$large" -gt $((small + slack_kib)) ]; then
    echo "memory is not flat: ${large} KiB > ${small} + ${slack_kib} KiB" >&2
    exit 1
fi
echo "memory is flat"
