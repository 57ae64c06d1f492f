#!/usr/bin/env bash
# Benchmarks xlatsrc against cat, iconv and uconv on the same files and
# prints a table of medians and target ratios. See bench/README.md.
#
#   bench/run.sh                 full run (50 MB corpus, 1,000 small files, 1 GB memory run)
#   bench/run.sh --smoke         tiny sizes, one run each: checks that everything works
#   bench/run.sh --label LABEL   names the report bench/results/DATE-LABEL.md
#   bench/run.sh --record LABEL  the same, and puts the table into bench/README.md
#   bench/run.sh --only throughput,small,memory   some groups only
#   bench/run.sh --rounds N --runs N --warmup N   hyperfine rounds, runs per round,
#                                                 warm-up runs in the first round (3, 4, 1)
#
# Environment: XLATSRC (the program; default: build it with the default preset),
# BENCH_WORK (scratch directory; default build/bench), CP1251_LOCALE (the
# LC_ALL value for CP1251 input; default: the first of ru_RU.CP1251 and .1251
# that works).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mode=full
rounds=3
runs=4
warmup=1
memory_runs=3
only=throughput,small,memory
label=""
record=""
while [ $# -gt 0 ]; do
    case "$1" in
    --smoke) mode=smoke; rounds=1; runs=1; warmup=0; memory_runs=1 ;;
    --rounds) rounds=$2; shift ;;
    --runs) runs=$2; shift ;;
    --warmup) warmup=$2; shift ;;
    --only) only=$2; shift ;;
    --label) label=$2; shift ;;
    --record) label=$2; record=yes; shift ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
wants() { [[ ",$only," == *",$1,"* ]]; }
say() { printf '\n== %s\n' "$*"; }
die() { printf 'run.sh: %s\n' "$*" >&2; exit 1; }

for tool in hyperfine:hyperfine iconv:libc-bin uconv:icu-devtools python3:python3 cmp:diffutils; do
    command -v "${tool%%:*}" >/dev/null || die "${tool%%:*} is missing (apt package ${tool#*:})"
done
[ -x /usr/bin/time ] || die "/usr/bin/time is missing (apt package time)"

# --- the program -------------------------------------------------------------
given_program=${XLATSRC:-}
if [ -z "$given_program" ]; then
    say "building xlatsrc (default preset)"
    (cd "$root" && { [ -f build/default/build.ninja ] || cmake --preset default >/dev/null; } &&
        cmake --build --preset default --target xlatsrc -j "$(nproc)" >/dev/null) ||
        die "the build failed"
    XLATSRC=$root/build/default/src/driver/xlatsrc
fi
[ -x "$XLATSRC" ] || die "no program at $XLATSRC"
XLATSRC=$(cd "$(dirname "$XLATSRC")" && pwd)/$(basename "$XLATSRC")

# --- the corpus, kept between runs while its inputs are unchanged -------------
work=${BENCH_WORK:-$root/build/bench}
mkdir -p "$work"
work=$(cd "$work" && pwd)
if [ "$mode" = smoke ]; then
    corpus_args=(--size 256K --small-count 20 --memory-size 64K)
    big_copies=4
else
    corpus_args=(--size 50M --small-count 1000 --memory-size 1M)
    big_copies=20
fi
pack=""
if [ -f "$root/definitions/ru.def" ]; then pack=$root/definitions/ru.def; fi
if [ -n "$pack" ]; then corpus_args+=(--pack "$pack"); fi
key=$( { cat "$root/bench/make_corpus.py"; echo "${corpus_args[*]} $big_copies"
         if [ -n "$pack" ]; then cat "$pack"; fi; } | sha256sum | cut -c1-12)
corpus=$work/corpus-$mode-$key
if [ ! -f "$corpus/done" ]; then
    say "generating the corpus (${corpus_args[*]})"
    rm -rf "$work/corpus-$mode-"*
    python3 "$root/bench/make_corpus.py" "$corpus" "${corpus_args[@]}"
    for _ in $(seq "$big_copies"); do cat "$corpus/corpus.utf8.c"; done >"$corpus/big.utf8.c"
    touch "$corpus/done"
fi
out=$work/out
results=$work/results
rm -rf "$out" "$results"
mkdir -p "$out" "$results"

# --- which encodings the program supports --------------------------------------
# CP1251 input: the byte of ж must decode to the letter that the probe's rule turns into Q.
cp_locale=""
printf '\346' >"$out/probe.in"
for candidate in ${CP1251_LOCALE:-ru_RU.CP1251 .1251}; do
    rm -f "$out/probe.out"
    if LC_ALL=$candidate "$XLATSRC" "$out/probe.in" "$out/probe.out" "$corpus/probe.def" >/dev/null &&
        [ "$(cat "$out/probe.out")" = "Q " ]; then
        cp_locale=$candidate
        break
    fi
done
# CP1251 output: ж in a comment must come out as its one CP1251 byte.
cp_output=no
printf '/*\320\266*/' >"$out/probe.in"
rm -f "$out/probe.out"
if LC_ALL=C.UTF-8 "$XLATSRC" "$out/probe.in" "$out/probe.out" "$corpus/probe-1251.def" >/dev/null 2>&1 &&
    [ "$(cat "$out/probe.out")" = "$(printf '/*\346*/ ')" ]; then
    cp_output=yes
fi
{
    [ "$cp_output" = yes ] || echo "UTF-8->CP1251: not yet measurable, line 2 \".1251\" does not give CP1251 output"
    [ -n "$cp_locale" ] || echo "CP1251->CP1251: not yet measurable, neither LC_ALL=ru_RU.CP1251 nor LC_ALL=.1251 decodes CP1251 input"
} >"$results/unmeasurable.txt"

# case name, LC_ALL, input, Russian rules, large rules, iconv/uconv charsets
cases=("utf8-utf8 C.UTF-8 corpus.utf8.c ru.def large.def UTF-8 UTF-8 UTF-8 UTF-8")
[ "$cp_output" = yes ] &&
    cases+=("utf8-cp1251 C.UTF-8 corpus.utf8.c ru-1251.def large-1251.def UTF-8 CP1251 UTF-8 windows-1251")
[ -n "$cp_locale" ] &&
    cases+=("cp1251-cp1251 $cp_locale corpus.cp1251.c ru.def large.def CP1251 CP1251 windows-1251 windows-1251")

translate() {  # LC_ALL input output definitions
    rm -f "$3"
    LC_ALL=$1 "$XLATSRC" "$2" "$3" "$4" >"$out/console.txt" ||
        die "xlatsrc failed on $2 with $4: $(tail -1 "$out/console.txt")"
}

# --- the outputs must be right before their times mean anything -----------------
say "checking the outputs"
for spec in "${cases[@]}"; do
    read -r name locale input ru large _ <<<"$spec"
    translate "$locale" "$corpus/$input" "$out/$name.ru" "$corpus/$ru"
    translate "$locale" "$corpus/$input" "$out/$name.large" "$corpus/$large"
    cmp -s "$out/$name.ru" "$out/$name.large" ||
        die "$name: the large rule file changes the output (its fillers should never match)"
    [ "$(stat -c %s "$out/$name.ru")" -gt "$(($(stat -c %s "$corpus/$input") / 2))" ] ||
        die "$name: the output is too short"
    echo "$name: ok ($(stat -c %s "$out/$name.ru") bytes out)"
done
if [ "$cp_output" = yes ]; then
    iconv -f UTF-8 -t CP1251 "$out/utf8-utf8.ru" | cmp -s - "$out/utf8-cp1251.ru" ||
        die "utf8-cp1251: the output is not the UTF-8 output in CP1251"
fi
if [ "$cp_output" = yes ] && [ -n "$cp_locale" ]; then
    cmp -s "$out/utf8-cp1251.ru" "$out/cp1251-cp1251.ru" ||
        die "cp1251-cp1251: the output differs from the UTF-8 input's"
fi
rm -f "$out"/*.ru "$out"/*.large

# Each command runs in every round, so that a change in the machine's load
# during the run falls on all of them alike; the report pools the rounds.
bench() {  # name, then hyperfine's arguments
    local name=$1 round
    shift
    for round in $(seq "$rounds"); do
        echo "-- round $round of $rounds"
        # (smoke mode's tiny files make hyperfine warn about its precision)
        hyperfine --style basic --runs "$runs" --warmup "$([ "$round" = 1 ] && echo "$warmup" || echo 0)" \
            --export-json "$results/$name.$round.json" "$@" 2>&1 | { grep -v 'took less than 5 ms' || true; }
    done
}

# --- throughput: one hyperfine run per case, all tools side by side ---------------
if wants throughput; then
    for spec in "${cases[@]}"; do
        read -r name locale input ru large from to ufrom uto <<<"$spec"
        say "throughput $name: $(stat -c %s "$corpus/$input") bytes"
        in=$corpus/$input
        o=$out/$name.out
        echo "$name $(stat -c %s "$in")" >>"$results/sizes.txt"
        bench "throughput-$name" --prepare "rm -f $o" \
            -n "xlatsrc, Russian rules" "LC_ALL=$locale $XLATSRC $in $o $corpus/$ru" \
            -n "xlatsrc, 10,000 + 1,000 rules" "LC_ALL=$locale $XLATSRC $in $o $corpus/$large" \
            -n "cat" "cat $in > $o" \
            -n "iconv -f $from -t $to" "iconv -f $from -t $to $in > $o" \
            -n "uconv -f $ufrom -t $uto" "uconv -f $ufrom -t $uto $in > $o"
    done
fi

# --- small files: one process per file, the whole loop timed --------------------
if wants small; then
    count=$(find "$corpus/small" -name '*.c' | wc -l)
    say "small files: $count files of $(stat -c %s "$corpus/small/0000.c") bytes, one process each"
    d=$out/small
    loop="for f in $corpus/small/*.c; do"
    args=(-n "cat" "$loop cat \$f > $d/\${f##*/} || exit 1; done"
          -n "xlatsrc UTF-8->UTF-8"
          "export LC_ALL=C.UTF-8; $loop $XLATSRC \$f $d/\${f##*/} $corpus/ru.def >/dev/null || exit 1; done")
    [ "$cp_output" = yes ] && args+=(-n "xlatsrc UTF-8->CP1251"
          "export LC_ALL=C.UTF-8; $loop $XLATSRC \$f $d/\${f##*/} $corpus/ru-1251.def >/dev/null || exit 1; done")
    bench small --prepare "rm -rf $d && mkdir $d" "${args[@]}"
    echo "$count" >"$results/small-count.txt"
fi

# --- peak memory: a 1 GB input against a 1 MB one -------------------------------
if wants memory; then
    say "peak memory (/usr/bin/time -v, $memory_runs runs each)"
    for input in mem.utf8.c big.utf8.c; do
        for _ in $(seq "$memory_runs"); do
            rm -f "$out/memory.out"
            LC_ALL=C.UTF-8 /usr/bin/time -v -o "$out/time.txt" \
                "$XLATSRC" "$corpus/$input" "$out/memory.out" "$corpus/ru.def" >/dev/null ||
                die "xlatsrc failed on $input"
            rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time.txt")
            elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$out/time.txt")
            printf '%s\t%s\t%s\t%s\n' "$input" "$(stat -c %s "$corpus/$input")" "$rss" "$elapsed" |
                tee -a "$results/memory.tsv"
        done
    done
    rm -f "$out/memory.out"
fi

# --- the report ----------------------------------------------------------------
{
    echo "mode=$mode"
    echo "date=$(date -u +%Y-%m-%d)"
    if [ -n "$given_program" ]; then
        echo "commit=$(git -C "$root" rev-parse --short HEAD), program $given_program (XLATSRC)"
    else
        echo "commit=$(git -C "$root" rev-parse --short HEAD), program source as of $(git -C "$root" log -1 --format=%h -- src)$(git -C "$root" diff --quiet HEAD -- src || echo ' with uncommitted changes')"
    fi
    echo "build=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$root/build/default/CMakeCache.txt" 2>/dev/null || true)"
    echo "cpu=$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1), $(nproc) cores"
    echo "memory=$(free -g | awk '/^Mem:/ {print $2}') GiB"
    echo "os=$(. /etc/os-release && echo "$PRETTY_NAME"), $(uname -r)"
    echo "load=$(cut -d' ' -f1-3 /proc/loadavg)"
    echo "tools=$(hyperfine --version), $(iconv --version | head -1), $(uconv --version)"
    echo "cp1251_locale=${cp_locale:-none}"
    echo "runs=$rounds rounds of $runs runs, after $warmup warm-up; memory: $memory_runs runs"
    echo "corpus=$(cat "$corpus/corpus.txt"); 1 GB input: $big_copies copies of the corpus"
} >"$results/meta.txt"

date=$(date -u +%Y-%m-%d)
if [ "$mode" = smoke ] || [ "$only" != throughput,small,memory ]; then
    report=$results/report.md  # only complete full runs are kept in bench/results
else
    mkdir -p "$root/bench/results"
    report=$root/bench/results/$date${label:+-$label}.md
fi
python3 "$root/bench/report.py" "$results" ${label:+--label "$label"} >"$report"
say "report: $report"
cat "$report"
if [ -n "$record" ] && [ "$report" != "$results/report.md" ]; then
    python3 "$root/bench/report.py" "$results" --label "$label" --readme "$root/bench/README.md"
    echo "bench/README.md: table \"$label\" updated"
fi
