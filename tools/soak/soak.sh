#!/usr/bin/env bash
# Soak: N seeded headless rounds, each played twice by the real game. Reports crashes (a signal or
# an unexpected exit code), hangs (still running after the time limit) and any seed whose two runs
# end on different scores or write different test logs.
#
#   tools/soak/soak.sh [brimwold] [rounds] [work folder]
#
# Defaults: build/dev/brimwold, 50 rounds, /tmp/brimwold_soak. Each round is its own scenario in a
# private copy of the built content: the run seed, the ball set and a few pegs vary with the seed,
# and BRIMWOLD_TEST_SEED is the same seed. Exit 0 when nothing was found, 1 otherwise.
set -u

brimwold=${1:-build/dev/brimwold}
rounds=${2:-50}
work=${3:-/tmp/brimwold_soak}
content="$(dirname "$brimwold")/content"
limit=60

rm -rf "$work"
mkdir -p "$work"
cp -R "$content" "$work/content"
scenarios="$work/content/tests/scenarios"

balls=(ball.standard ball.copper ball.iron ball.marble ball.comet ball.coin_flip)
pegs=(peg.wood peg.stone peg.brick peg.ban peg.star peg.coffee peg.tally)

crashes=0
hangs=0
differ=0
played=0
start=$(date +%s)

for ((seed = 1; seed <= rounds; ++seed)); do
    count=$((1 + seed % 4))
    list=""
    for ((i = 0; i < count; ++i)); do
        list+="${list:+, }\"${balls[(seed + i * 5) % ${#balls[@]}]}\""
    done
    layout=""
    for ((i = 0; i < 3; ++i)); do
        layout+="${layout:+, }{\"catalog_id\": \"${pegs[(seed * 3 + i) % ${#pegs[@]}]}\", \"position\": $((4 + i * 9 + seed % 5))}"
    done
    cat >"$scenarios/soak_$seed.json" <<EOF
{"run_state": {"seed": $((seed * 7919)), "level": 1, "round": 1, "wallet_cash": 0, "balls_per_run": $count,
               "luck": 0, "skip_default_pegs": true},
 "populate": {"balls": [$list], "relics": [], "pegs": [$layout]},
 "auto_fire": true, "quit_after_round": true}
EOF
    scores=()
    for pass in 1 2; do
        user="$work/user_${seed}_$pass"
        mkdir -p "$user"
        env BRIMWOLD_CONTENT_DIR="$work/content" BRIMWOLD_USER_DIR="$user" SDL_VIDEODRIVER=dummy \
            SDL_AUDIODRIVER=dummy BRIMWOLD_TEST_SEED=$seed timeout $limit "$brimwold" --headless \
            --scenario=soak_$seed --quit-after=600 >"$user/out" 2>"$user/err"
        code=$?
        if [ $code -eq 124 ]; then
            echo "hang: seed $seed pass $pass (over ${limit}s)"
            hangs=$((hangs + 1))
            continue 2
        fi
        if [ $code -ne 0 ]; then
            echo "crash: seed $seed pass $pass exit $code: $(tail -1 "$user/err")"
            crashes=$((crashes + 1))
            continue 2
        fi
        log=$(ls "$user"/test_log_*.jsonl 2>/dev/null | head -1)
        scores+=("$(grep '"t":"round_over"' "$log" | sed -E 's/.*"score":([^,}]*).*/\1/' | tail -1)")
        # The log's own file name is a time stamp; everything else must match byte for byte.
        sed -E 's#"path":"[^"]*"#"path":""#' "$log" >"$user/log.normal"
    done
    played=$((played + 1))
    if [ "${scores[0]}" != "${scores[1]}" ] ||
        ! cmp -s "$work/user_${seed}_1/log.normal" "$work/user_${seed}_2/log.normal"; then
        echo "differs: seed $seed scores ${scores[0]} / ${scores[1]}"
        differ=$((differ + 1))
    fi
done

echo "soak: $rounds seeds, $played played twice, $crashes crashes, $hangs hangs, $differ same-seed differences" \
    "($(($(date +%s) - start)) s)"
[ $crashes -eq 0 ] && [ $hangs -eq 0 ] && [ $differ -eq 0 ]
