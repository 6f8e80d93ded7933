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
        peg_score) echo "    score +$(field amount "$line") (round $(field run_score "$line"))" ;;
        bucket_land) echo "    landing: $(field ball "$line") in $(field bucket "$line")" ;;
        round_over)
            outcome="not cleared"
            [ "$(field cleared "$line")" = true ] && outcome="cleared"
            echo "  round over: $outcome, score $(field score "$line") against the target $(field target "$line"), cash $(field wallet_cash "$line")" ;;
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
