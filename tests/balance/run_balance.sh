#!/usr/bin/env bash
# The balance run as a soak test: a few dozen seeded whole runs played by the automatic player in
# worker processes must end without a hang or a crashed worker, a few fresh installs must get
# through the first-run tutorial to their first round, and one seed played twice must report the
# same run both times.
#
#   tests/balance/run_balance.sh BRIMWOLD WORK_FOLDER [RUNS] [JOBS]
set -u
brimwold=$1
work=$2
runs=${3:-24}
jobs=${4:-3}

rm -rf "$work"
mkdir -p "$work/user"
export BRIMWOLD_USER_DIR="$work/user" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset BRIMWOLD_TEST_SEED

"$brimwold" --headless --balance="$runs" --balance-jobs="$jobs" >"$work/summary.txt" 2>"$work/err.txt"
code=$?
cat "$work/summary.txt"
if [ $code -ne 0 ]; then
    echo "balance run failed with exit $code"
    tail -5 "$work/err.txt"
    exit 1
fi
grep -q "^balance: $runs runs" "$work/summary.txt" || { echo "the summary does not count $runs runs"; exit 1; }
grep -q "level 1 round 1: $runs runs" "$work/summary.txt" || { echo "not every run played its first round"; exit 1; }
grep -q " 0 hangs, 0 crashed workers" "$work/summary.txt" || { echo "hangs or crashes"; exit 1; }

# A fresh install plays the tutorial's practice shot and bag edit before its first round.
"$brimwold" --headless --balance=6 --balance-jobs=2 --balance-fresh-install >"$work/fresh.txt" 2>>"$work/err.txt" ||
    { echo "the fresh-install runs failed"; cat "$work/fresh.txt"; exit 1; }
grep -q "level 1 round 1: 6 runs" "$work/fresh.txt" || { echo "a fresh install never reached its first round"; cat "$work/fresh.txt"; exit 1; }
grep -q " 0 hangs, 0 crashed workers" "$work/fresh.txt" || { echo "fresh installs hung or crashed"; exit 1; }

for pass in 1 2; do
    "$brimwold" --headless --balance=2 --balance-seed=17 --balance-worker >"$work/seed_$pass.txt" 2>/dev/null ||
        { echo "the same-seed pass $pass failed"; exit 1; }
done
if ! cmp -s "$work/seed_1.txt" "$work/seed_2.txt"; then
    echo "seeds 17 and 18 played differently on the second pass:"
    diff "$work/seed_1.txt" "$work/seed_2.txt"
    exit 1
fi
[ "$(grep -c '^balance_run ' "$work/seed_1.txt")" -eq 2 ] || { echo "the worker did not report its 2 runs"; exit 1; }
echo "balance soak: $runs runs, no hang or crash; seeds 17-18 replay the same"
