#!/usr/bin/env bash
# `make bench` must fail when a figure is over its budget: plant one and run the benchmarks the
# way `make bench` does.
#   planted_over_budget_check.sh <source folder> <brimwold_bench>
set -u
SRC="$1"
BENCH="$2"
FILTER='--benchmark_filter=^BM_HeadlessStartupProcess/'
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

BRIMWOLD_BENCH_PLANT_OVER_BUDGET=peak_mb make -s -C "$SRC" bench-run BENCH_BIN="$BENCH" \
    BENCH_ARGS="--bench-check $FILTER" >"$log" 2>&1
status=$?
if [ "$status" -eq 0 ]; then
    echo "FAIL: a planted figure over its budget left the benchmark run green"
    cat "$log"
    exit 1
fi
if ! grep -q "peak_mb is .*over its budget of at most 40" "$log"; then
    echo "FAIL: the failed run does not name the figure and its budget"
    cat "$log"
    exit 1
fi
# The same run without the planted figure passes, so the failure above was the budget's.
make -s -C "$SRC" bench-run BENCH_BIN="$BENCH" BENCH_ARGS="--bench-check $FILTER" >"$log" 2>&1 || {
    echo "FAIL: the benchmark run fails without a planted figure"
    cat "$log"
    exit 1
}
# The library runs a benchmark several times and reports the last run; a figure over its budget
# only in an earlier, shorter run must not fail the run.
BRIMWOLD_BENCH_SELF_CHECK=1 make -s -C "$SRC" bench-run BENCH_BIN="$BENCH" \
    BENCH_ARGS="--bench-check --benchmark_filter=^BM_BudgetDecidedByTheLastRun/" >"$log" 2>&1 || {
    echo "FAIL: a figure over its budget only in the library's first, one-iteration run failed the run"
    cat "$log"
    exit 1
}
echo "1 passed, 0 failed"
