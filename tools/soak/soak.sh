#!/usr/bin/env bash
# Soak: seeded headless rounds, each played several times by the real game, the test logs compared
# byte for byte. Reports crashes (a signal or an unexpected exit code), hangs (still running after
# the time limit) and every seed whose runs wrote different logs, with the first line that differs.
#
#   tools/soak/soak.sh [--brimwold=PATH] [--seeds=FIRST..LAST|A,B,C] [--repeats=N] [--jobs=N]
#                      [--work=FOLDER]
#
# Defaults: build/dev/brimwold, seeds 1..50, 4 repeats, 5 at a time, /tmp/brimwold_soak. Each seed
# is its own scenario in a private copy of the built content: a loadout drawn from the whole
# catalogue with the seed (balls, relics, pegs and their slots), the run seed, and
# BRIMWOLD_TEST_SEED set to the seed, so the effects, the rules' luck and the physics all play.
# Exit 0 when nothing was found, 1 otherwise.
set -u

brimwold=build/dev/brimwold
seeds=1..50
repeats=4
jobs=5
work=/tmp/brimwold_soak
for arg in "$@"; do
    case "$arg" in
        --brimwold=*) brimwold=${arg#*=} ;;
        --seeds=*) seeds=${arg#*=} ;;
        --repeats=*) repeats=${arg#*=} ;;
        --jobs=*) jobs=${arg#*=} ;;
        --work=*) work=${arg#*=} ;;
        *)
            echo "soak: unknown switch $arg" >&2
            exit 2
            ;;
    esac
done
if [[ "$seeds" =~ ^([0-9]+)\.\.([0-9]+)$ ]]; then
    seed_list=$(seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
else
    seed_list=${seeds//,/ }
fi
content="$(dirname "$brimwold")/content"
[ -x "$brimwold" ] && [ -d "$content" ] || {
    echo "soak: no game at $brimwold or no content beside it" >&2
    exit 2
}

rm -rf "$work"
mkdir -p "$work"
cp -R "$content" "$work/content"
scenarios="$work/content/tests/scenarios"
manifest="$work/content/items/_generated/items_manifest.json"
mapfile -t balls < <(grep -o '"catalog_id": "ball\.[^"]*"' "$manifest" | cut -d'"' -f4)
mapfile -t pegs < <(grep -o '"catalog_id": "peg\.[^"]*"' "$manifest" | cut -d'"' -f4)
mapfile -t relics < <(grep -o '"catalog_id": "relic\.[^"]*"' "$manifest" | cut -d'"' -f4)

# quoted_picks <count> <ids...>: that many ids drawn with the seeded generator, as a JSON list body.
quoted_picks() {
    local count=$1 list="" i
    shift
    local ids=("$@")
    for ((i = 0; i < count; ++i)); do
        list+="${list:+, }\"${ids[RANDOM % ${#ids[@]}]}\""
    done
    printf '%s' "$list"
}

for seed in $seed_list; do
    RANDOM=$seed
    ball_count=$((2 + RANDOM % 4))
    # The first few slots of a seeded shuffle of the 27, so no two pegs share one.
    slots=($(seq 0 26))
    for ((i = 26; i > 0; --i)); do
        j=$((RANDOM % (i + 1)))
        t=${slots[i]}
        slots[i]=${slots[j]}
        slots[j]=$t
    done
    layout=""
    for slot in "${slots[@]:0:$((3 + RANDOM % 13))}"; do
        layout+="${layout:+, }{\"catalog_id\": \"${pegs[RANDOM % ${#pegs[@]}]}\", \"position\": $slot}"
    done
    skip=$([ $((RANDOM % 2)) -eq 0 ] && echo true || echo false)
    cat >"$scenarios/soak_$seed.json" <<EOF
{"run_state": {"seed": $seed, "balls_per_run": $ball_count, "skip_default_pegs": $skip},
 "populate": {"balls": [$(quoted_picks $ball_count "${balls[@]}")],
              "relics": [$(quoted_picks $((RANDOM % 3)) "${relics[@]}")],
              "pegs": [$layout]},
 "auto_fire": true, "quit_after_round": true}
EOF
done

# play <seed> <pass>: one run in a user folder of its own; its exit code goes beside its log.
play() {
    local user="$SOAK_WORK/user_$1_$2"
    mkdir -p "$user"
    env BRIMWOLD_CONTENT_DIR="$SOAK_WORK/content" BRIMWOLD_USER_DIR="$user" SDL_VIDEODRIVER=dummy \
        SDL_AUDIODRIVER=dummy BRIMWOLD_TEST_SEED="$1" timeout 120 "$SOAK_GAME" --headless \
        --scenario="soak_$1" --quit-after=600 >"$user/out" 2>"$user/err"
    echo $? >"$user/code"
}
export -f play
export SOAK_WORK="$work" SOAK_GAME="$brimwold"

start=$(date +%s)
for seed in $seed_list; do
    for ((pass = 1; pass <= repeats; ++pass)); do
        echo "$seed $pass"
    done
done | xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1"'

crashes=0
hangs=0
differ=0
count=0
for seed in $seed_list; do
    count=$((count + 1))
    first=""
    for ((pass = 1; pass <= repeats; ++pass)); do
        user="$work/user_${seed}_$pass"
        code=$(cat "$user/code")
        if [ "$code" -eq 124 ]; then
            echo "hang: seed $seed pass $pass"
            hangs=$((hangs + 1))
            continue 2
        fi
        if [ "$code" -ne 0 ]; then
            echo "crash: seed $seed pass $pass exit $code: $(tail -1 "$user/err")"
            crashes=$((crashes + 1))
            continue 2
        fi
        log=$(ls "$user"/test_log_*.jsonl 2>/dev/null | head -1)
        if [ -z "$log" ]; then
            echo "crash: seed $seed pass $pass wrote no test log"
            crashes=$((crashes + 1))
            continue 2
        fi
        if [ -z "$first" ]; then
            first=$log
        elif ! cmp -s "$first" "$log"; then
            echo "differs: seed $seed pass $pass from pass 1 at: $(diff "$first" "$log" | grep -m 2 '^[<>]' | cut -c1-160 | tr '\n' ' ')"
            differ=$((differ + 1))
            continue 2
        fi
    done
done

echo "soak: $count seeds played $repeats times each, $crashes crashes, $hangs hangs," \
    "$differ same-seed differences ($(($(date +%s) - start)) s)"
[ $crashes -eq 0 ] && [ $hangs -eq 0 ] && [ $differ -eq 0 ]
