#!/usr/bin/env bash
# The compiler launcher's cost per compile in instructions, which a busy
# machine does not move as it moves time: each example program compiled
# (-c, -O0) by the compiler alone on its translation and by xlatsrc-cc,
# both under callgrind with every child process counted (the compiler
# driver, cc1, the assembler). Kernel work (process starts, the mirror's
# files) is not counted: bench/launcher.sh measures time. See bench/README.md.
#
#   bench/launcher_instructions.sh [--smoke] [EXAMPLE...]
#
# Environment: BUILD (the build directory holding both programs; default:
# build it with the default preset), CC (default gcc), BENCH_WORK (scratch
# directory; default build/bench-launcher-instructions).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
examples=()
while [ $# -gt 0 ]; do
    case $1 in
        --smoke) examples=("$root/examples/ru/hello.c"); shift ;;
        -*) echo "usage: $0 [--smoke] [EXAMPLE...]" >&2; exit 2 ;;
        *) examples+=("$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"); shift ;;
    esac
done
[ ${#examples[@]} -gt 0 ] || examples=("$root"/examples/*/*.c)
command -v valgrind >/dev/null || { echo "$0: needs valgrind" >&2; exit 1; }
if [ -z "${BUILD:-}" ]; then
    (cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target xlatsrc xlatsrc-cc >/dev/null)
    BUILD=$root/build/default
fi
BUILD=$(cd "$BUILD" && pwd)
xlatsrc=$BUILD/src/driver/xlatsrc
launcher=$BUILD/src/launcher/xlatsrc-cc
cc=${CC:-gcc}
work=${BENCH_WORK:-$root/build/bench-launcher-instructions}
rm -rf "$work" && mkdir -p "$work"
export LC_ALL=C.UTF-8

# The instructions of a command and all the processes it starts.
instructions() {
    rm -f "$work"/callgrind.*
    valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/callgrind.%p" "$@" >/dev/null 2>&1
    cat "$work"/callgrind.* | awk '/^summary:/ { total += $2 } END { print total }'
}

printf '| example | %s alone | xlatsrc-cc %s | launcher / alone |\n|---|---|---|---|\n' "$cc" "$cc"
for source in "${examples[@]}"; do
    lang=$(basename "$(dirname "$source")")
    def=$root/definitions/$lang.def
    name=$lang-$(basename "$source")
    cp "$source" "$work/$name"
    "$xlatsrc" "$work/$name" "$work/plain-$name" "$def" >/dev/null
    cd "$work"
    alone=$(instructions "$cc" -c -O0 -o alone.o "plain-$name")
    launched=$(instructions "$launcher" --def "$def" "$cc" -c -O0 -o launched.o "$name")
    cd - >/dev/null
    awk -v name="$name" -v a="$alone" -v l="$launched" \
        'BEGIN { printf "| %s | %d | %d | %.3f |\n", name, a, l, l / a }'
done
