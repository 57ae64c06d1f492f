#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", Clang) and runs each for a bounded
# time, starting from the committed seeds in fuzz/corpus/<target>/.
#
#   fuzz/run.sh [seconds per target]     default 60
#
# What a run discovers is kept in build/fuzz/corpus/<target>/ for the next
# run; an input that crashes, hangs or leaks is written to
# build/fuzz/findings/ and the script ends with status 1 after all targets.
# JOBS limits the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(definition decoder translate launcher)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz ${JOBS:+-j "$JOBS"}

mkdir -p build/fuzz/findings
status=0
summary=()
for target in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$target
    log=build/fuzz/$target.log
    mkdir -p "$corpus"
    echo "== $target: ${seconds} s"
    if build/fuzz/fuzz/${target}_fuzzer "$corpus" "fuzz/corpus/$target" \
           -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
           -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
           >"$log" 2>&1; then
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
