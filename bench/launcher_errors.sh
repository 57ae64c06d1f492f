#!/usr/bin/env bash
# The launcher's memory and time on a compiler that writes much on standard
# error: a stand-in compiler writes SIZE of diagnostics at the user's file
# (each mapped back), and then one line of 40,000 quotation marks that close
# nothing; /usr/bin/time -v gives the launcher's maximum resident set and
# its elapsed time. The resident set should not grow with SIZE.
#
#   bench/launcher_errors.sh [SIZE]      # SIZE as head -c takes it; default 256M
#
# Environment: BUILD (the build directory; default: build it with the
# default preset), BENCH_WORK (scratch directory; default build/bench-errors).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-256M}
if [ -z "${BUILD:-}" ]; then
    (cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target xlatsrc-cc >/dev/null)
    BUILD=$root/build/default
fi
launcher=$BUILD/src/launcher/xlatsrc-cc
work=${BENCH_WORK:-$root/build/bench-errors}
rm -rf "$work" && mkdir -p "$work/tmp"
export LC_ALL=C.UTF-8 TMPDIR=$work/tmp
printf 'цел главная(пусто) { вернутъ 0; }\n' > "$work/main.c"
# The last argument is the source's path in the mirror.
cat > "$work/compiler" <<SH
#!/bin/sh
for source; do :; done
yes "\$source:1:22: error: ‘vernutjj’ undeclared" | head -c $size >&2
python3 -c 'import sys; sys.stderr.write("\u2018" * 40000 + "\n")'
SH
chmod +x "$work/compiler"
cd "$work"
/usr/bin/time -v "$launcher" --def "$root/definitions/ru.def" ./compiler -c main.c 2>"$work/errors" || true
report=$(tail -n 30 "$work/errors")
rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$report")
mapped=$(grep -c '^main.c:1:22: error: ‘вернутъ’ undeclared$' "$work/errors" || true)
printf '| standard error | lines mapped | maximum resident set | elapsed |\n|---|---|---|---|\n'
printf '| %s + 40,000 quotes | %s | %s kB | %s |\n' "$size" "$mapped" "$rss" "$elapsed"
