#!/usr/bin/env bash
# Plays the `demo` scenario headless (for a machine without a display): prints the round's
# progress from the test log, then renders a few offscreen screenshots of the same round.
#   run_demo.sh <brimwold> <output folder>
set -u
BRIMWOLD="$1"
OUT="$(mkdir -p "$2" && cd "$2" && pwd)"
SEED="${BRIMWOLD_TEST_SEED:-2026}"

play() {  # play <user dir> <quit after seconds> [extra args...]
    local user_dir="$1" quit_after="$2"; shift 2
    rm -rf "$user_dir" && mkdir -p "$user_dir"
    env BRIMWOLD_USER_DIR="$user_dir" BRIMWOLD_TEST_SEED="$SEED" SDL_AUDIODRIVER=dummy \
        "$BRIMWOLD" --headless --scenario=demo "--quit-after=$quit_after" "$@"
}

field() {  # field <name> <json line>: a truth value, a number or a quoted text of the line
    sed -n "s/.*\"$1\":\(true\|false\|\"[^\"]*\"\|[-0-9.e+]*\).*/\1/p" <<<"$2" | tr -d '"'
}

shown() {  # shown <number>: a score as the HUD writes it, whole below ten million, else 1.23M
    awk -v v="$1" 'BEGIN {
        a = v < 0 ? -v : v
        if (a < 10000000) { t = sprintf("%.0f", v); print (t == "-0" ? "0" : t); exit }
        split("K M B T Qa Qi Sx Sp Oc No Dc", suffix, " ")
        tier = int(log(a) / log(1000) + 1e-9)
        sign = v < 0 ? "-" : ""
        if (tier > 11) {
            e = int(log(a) / log(10) + 1e-9); m = a / 10 ^ e
            if (sprintf("%.2f", m) + 0 >= 10) { m = 1; e++ }
            t = sprintf("%.2f", m); sub(/0+$/, "", t); sub(/\.$/, "", t)
            print sign t "e" e; exit
        }
        scaled = a / 1000 ^ tier
        if (scaled >= 999.5 && tier < 11) { tier++; scaled /= 1000 }
        decimals = scaled >= 100 ? 0 : (scaled >= 10 ? 1 : 2)
        t = sprintf("%." decimals "f", scaled)
        if (decimals > 0) { sub(/0+$/, "", t); sub(/\.$/, "", t) }
        print sign t suffix[tier]
    }'
}

cash() {  # cash <number>: whole dollars, as the wallet shows them
    awk -v v="$1" 'BEGIN { printf "$%d\n", int(v) }'
}

name() {  # name <tag>: an item's name without the log's node suffix ("#instance", "@slot")
    sed 's/[#@][0-9]*$//' <<<"$1"
}

echo "No display found: playing the demo round headless."
status=0
while IFS= read -r line; do
    case "$line" in
        "[TLOG] "*) ;;
        "[exit] "*) [ "${line#\[exit\] }" = 0 ] || { echo "  the demo ended with exit code ${line#\[exit\] }"; status=1; }; continue ;;
        *) continue ;;
    esac
    kind="$(field t "$line")"
    case "$kind" in
        scenario_populated) echo "  run: $(field equipped_balls "$line") balls, $(field pegs_placed "$line") pegs" ;;
        round_start) echo "  round start: level $(field level "$line"), round $(field round "$line")" ;;
        peg_score) echo "    score +$(shown "$(field amount "$line")") (round $(shown "$(field run_score "$line")"))" ;;
        bucket_land)
            bucket="$(field bucket "$line")"
            # Buckets are logged by node name, counted from 0 at the left.
            [[ "$bucket" =~ ^Bucket([0-9]+)$ ]] && bucket="bucket $((BASH_REMATCH[1] + 1)) from the left"
            echo "    landing: $(name "$(field ball "$line")") in $bucket" ;;
        round_over)
            outcome="not cleared"
            [ "$(field cleared "$line")" = true ] && outcome="cleared"
            echo "  round over: $outcome, score $(shown "$(field score "$line")") against the target" \
                "$(shown "$(field target "$line")"), cash $(cash "$(field wallet_cash "$line")")" ;;
        scenario_done) echo "  done." ;;
    esac
done < <(SDL_VIDEODRIVER=dummy play "$OUT/user" 600; echo "[exit] $?")

shots=()
for seconds in 1.5 4 8; do
    shot="$OUT/demo_${seconds}s.png"
    rm -f "$shot"
    # Rendered frames are slow offscreen: stop just after the picture is taken.
    SDL_VIDEODRIVER=offscreen play "$OUT/user_shot" "$(awk "BEGIN{print $seconds + 0.25}")" \
        "--screenshot=$shot@$seconds" >/dev/null 2>&1
    [ -f "$shot" ] && shots+=("$shot")
done
if [ "${#shots[@]}" -gt 0 ]; then
    echo "Screenshots:"
    printf '  %s\n' "${shots[@]}"
else
    echo "No screenshots were written (the offscreen renderer is not available here)."
    status=1
fi
echo "Test log: $(ls "$OUT"/user/test_log_*.jsonl 2>/dev/null | head -1)"
exit $status
