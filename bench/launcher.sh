#!/usr/bin/env bash
# The compiler launcher's cost per compile: each example program compiled
# (-c, -O0) by gcc alone on its hand-translated copy, by xlatsrc followed by
# gcc (translating by hand, then compiling), and by xlatsrc-cc gcc; hyperfine
# medians, the ratios to the compile alone and to translating by hand, and
# the ratio of processor time to the compile alone. See bench/README.md.
#
#   bench/launcher.sh [--runs N] [--smoke]
#
# Environment: BUILD (the build directory holding both programs; default:
# build it with the default preset), CC (default gcc), BENCH_WORK (scratch
# directory; default build/bench-launcher).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=20
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --smoke) runs=2; shift ;;
        *) echo "usage: $0 [--runs N] [--smoke]" >&2; exit 2 ;;
    esac
done
if [ -z "${BUILD:-}" ]; then
    (cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target xlatsrc xlatsrc-cc >/dev/null)
    BUILD=$root/build/default
fi
xlatsrc=$BUILD/src/driver/xlatsrc
launcher=$BUILD/src/launcher/xlatsrc-cc
cc=${CC:-gcc}
work=${BENCH_WORK:-$root/build/bench-launcher}
rm -rf "$work" && mkdir -p "$work"
export LC_ALL=C.UTF-8

printf '| example | %s alone | xlatsrc, then %s | xlatsrc-cc %s | launcher / alone | launcher / by hand | CPU: launcher / alone |\n' "$cc" "$cc" "$cc"
printf '|---|---|---|---|---|---|---|\n'
for source in "$root"/examples/*/*.c; do
    lang=$(basename "$(dirname "$source")")
    def=$root/definitions/$lang.def
    name=$lang-$(basename "$source")
    cp "$source" "$work/$name"
    "$xlatsrc" "$work/$name" "$work/plain-$name" "$def" >/dev/null
    json=$work/$name.json
    (cd "$work" && hyperfine -N --runs "$runs" --warmup 2 --export-json "$json" \
        "$cc -c -O0 -o alone.o plain-$name" \
        "sh -c 'rm -f hand-$name; $xlatsrc $name hand-$name $def >/dev/null && $cc -c -O0 -o hand.o hand-$name'" \
        "$launcher --def $def $cc -c -O0 -o launched.o $name" >/dev/null)
    python3 - "$json" "$name" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
alone, hand, launched = (r["median"] * 1000 for r in results)
# Processor time (user and system, means) is steadier than wall time on a busy machine.
cpu_alone, _, cpu_launched = (r["user"] + r["system"] for r in results)
print(f"| {sys.argv[2]} | {alone:.1f} ms | {hand:.1f} ms | {launched:.1f} ms | "
      f"{launched / alone:.3f} | {launched / hand:.3f} | {cpu_launched / cpu_alone:.3f} |")
PY
done
