#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", Clang) and runs each for a bounded
# time, starting from the committed seeds in fuzz/corpus/<target>/.
#
#   fuzz/run.sh [seconds per target]     default 60
#
# What a run discovers is kept in build/fuzz/corpus/<target>/ for the next
# run; an input that crashes, hangs or leaks is written to
# build/fuzz/findings/ and the script ends with status 1 after all targets.
# The targets run side by side, sharing the processors.
# JOBS limits the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(definition decoder translate launcher lsp)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz ${JOBS:+-j "$JOBS"}

mkdir -p build/fuzz/findings

# One campaign: its log in build/fuzz/TARGET.log, its exit status in
# build/fuzz/TARGET.status.
campaign() {
    local target=$1 corpus=build/fuzz/corpus/$1 status=0
    mkdir -p "$corpus"
    build/fuzz/fuzz/${target}_fuzzer "$corpus" "fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
        >"build/fuzz/$target.log" 2>&1 || status=$?
    echo "$status" >"build/fuzz/$target.status"
}

# The campaigns run side by side for the same time, sharing the
# processors: the whole run takes that time on any machine.
for target in "${targets[@]}"; do
    echo "== $target: ${seconds} s"
    rm -f "build/fuzz/$target.status"
    campaign "$target" &
done
wait

status=0
summary=()
for target in "${targets[@]}"; do
    log=build/fuzz/$target.log
    if [ "$(cat "build/fuzz/$target.status" 2>/dev/null)" = 0 ]; then
        result=ok
    else
        result=FAILED
        status=1
        grep -E '^(==[0-9]+==ERROR|fuzz finding|SUMMARY|artifact_prefix)' "$log" || tail -n 20 "$log"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary+=("$target: ${runs:-?} executions, $result")
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$status"
