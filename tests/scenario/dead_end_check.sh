#!/usr/bin/env bash
# Headless runs that cannot play must end: each case starts the real game headless in a folder of
# its own, and checks that it exits within seconds, with the expected code and one line naming
# the cause on stderr.
#
#   dead_end_check.sh <brimwold> <built content folder> <work folder> <case>
#
# Exit 0 when the case holds, 1 otherwise.
set -u

brimwold=$1
content=$2
work=$3
case_name=$4

rm -rf "$work"
mkdir -p "$work/user"
out="$work/game.out"
err="$work/game.err"

# shellcheck source=case_support.sh
. "$(dirname "$0")/case_support.sh"

# A private copy of the content for the cases that damage it.
own_content() {
    cp -R "$content" "$work/content"
    export BRIMWOLD_CONTENT_DIR="$work/content"
}

# run <seconds> <args...>: the game headless, killed when it outlives its time.
run() {
    local seconds=$1
    shift
    env BRIMWOLD_USER_DIR="$work/user" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        BRIMWOLD_TEST_SEED="${seed-7}" timeout "$seconds" "$brimwold" --headless "$@" >"$out" 2>"$err"
    code=$?
    if [ "$code" -eq 124 ]; then
        fail "still running after ${seconds}s"
    fi
}

expect_exit() {
    [ "$code" -eq "$1" ] || fail "exit $code, expected $1"
}

# expect_line <text> [count]: stderr has the text on exactly that many lines (default 1).
expect_line() {
    local found
    found=$(grep -cF -- "$1" "$err")
    [ "$found" -eq "${2-1}" ] || fail "\"$1\" on $found lines of stderr, expected ${2-1}"
}

scenario_json='{"run_state": {"seed": 1, "balls_per_run": 1, "skip_default_pegs": true},
  "populate": {"balls": ["ball.standard"]}, "auto_fire": true, "quit_after_round": true}'

case "$case_name" in
    misspelled)
        run 20 --scenario=one_ball_rund --quit-after=600
        expect_exit 3
        expect_line "[TestScenario] scenario not found: one_ball_rund (no file "
        ;;
    refused_name)
        run 20 --scenario=../scenarios/demo --quit-after=600
        expect_exit 3
        expect_line "scenario not found: ../scenarios/demo (not a plain name)"
        ;;
    broken_json)
        own_content
        printf '{"run_state": ' >"$work/content/tests/scenarios/broken.json"
        run 20 --scenario=broken --quit-after=600
        expect_exit 3
        expect_line "scenario not found: broken (not valid JSON: "
        ;;
    folder)
        own_content
        mkdir "$work/content/tests/scenarios/folder.json"
        run 20 --scenario=folder --quit-after=600
        expect_exit 3
        expect_line "scenario not found: folder (not a regular file: "
        ;;
    fifo)
        own_content
        mkfifo "$work/content/tests/scenarios/fifo.json"
        run 20 --scenario=fifo --quit-after=600
        expect_exit 3
        expect_line "scenario not found: fifo (not a regular file: "
        ;;
    link_out)
        own_content
        printf '%s' "$scenario_json" >"$work/outside.json"
        ln -s "$work/outside.json" "$work/content/tests/scenarios/escape.json"
        run 20 --scenario=escape --quit-after=600
        expect_exit 3
        expect_line "scenario not found: escape (it leaves the content folder)"
        ;;
    newline_name)
        run 20 "--scenario=x
TestScenario: forged" --quit-after=600
        expect_exit 3
        expect_line 'scenario not found: x\nTestScenario: forged'
        grep -q '^TestScenario: forged' "$err" && fail "a name started a log line of its own"
        ;;
    no_balls)
        own_content
        printf '%s' '{"run_state": {"seed": 1}, "populate": {"balls": []}, "quit_after_round": true}' \
            >"$work/content/tests/scenarios/no_balls.json"
        run 20 --scenario=no_balls --quit-after=600
        expect_exit 3
        expect_line "TestScenario: scenario no_balls cannot go on: the run has no ball to play"
        ;;
    no_content)
        export BRIMWOLD_CONTENT_DIR="$work/no_such_content"
        run 20 --scenario=one_ball_round --quit-after=600
        expect_exit 4
        expect_line "AppServices: content folder not found: $work/no_such_content/"
        [ "$(grep -c . "$err")" -eq 1 ] || fail "more than the one line"
        ;;
    no_manifest)
        own_content
        rm "$work/content/items/_generated/items_manifest.json"
        run 20 --quit-after=600
        expect_exit 4
        expect_line "ItemsDatabase: Items manifest not found: "
        ;;
    manifest_escape)
        # A path up and out, an absolute path and a link out: each the one line, and no run.
        own_content
        manifest="$work/content/items/_generated/items_manifest.json"
        cp "$manifest" "$work/manifest.json"
        coin=items/ball/coin_flip/coin_flip.json
        printf '%s' '{"kind": "ball", "catalog_id": "ball.coin_flip"}' >"$work/outside.json"
        for path in items/../../outside.json "$work/outside.json"; do
            sed "s#\"path\": \"$coin\"#\"path\": \"$path\"#" "$work/manifest.json" >"$manifest"
            run 20 --scenario=one_ball_round --quit-after=600
            expect_exit 4
            expect_line "ItemsDatabase: manifest entry leaves the content folder: $path"
            [ "$(grep -c . "$err")" -eq 1 ] || fail "more than the one line"
        done
        cp "$work/manifest.json" "$manifest"
        ln -sf "$work/outside.json" "$work/content/$coin"
        run 20 --scenario=one_ball_round --quit-after=600
        expect_exit 4
        expect_line "ItemsDatabase: manifest entry leaves the content folder: $coin"
        [ "$(grep -c . "$err")" -eq 1 ] || fail "more than the one line"
        ;;
    item_missing | item_malformed)
        # The standard ball's file gone or cut short: the start says so once and goes no further,
        # rather than play without the start ball.
        own_content
        standard=items/ball/standard/standard.json
        if [ "$case_name" = item_missing ]; then
            rm "$work/content/$standard"
            reason="(no such file)"
        else
            printf '{"kind": "ball", ' >"$work/content/$standard"
            reason="(not valid JSON: "
        fi
        run 20 --quit-after=600
        expect_exit 4
        expect_line "ItemsDatabase: Failed to load item resource from manifest: $standard $reason"
        [ "$(grep -c . "$err")" -eq 1 ] || fail "more than the one line"
        ;;
    item_bad_rule)
        # A valid item file whose rule cannot be read as written: the item would play without
        # what its card promises, so the start goes no further, naming the file and the rule.
        own_content
        standard="$work/content/items/ball/standard/standard.json"
        cp "$standard" "$work/standard.json"
        for fault in 'unknown rule class "NoSuchRule"' 'unknown tunable of CurrentBallScoreHitScore' \
            'wrong value type for tunable of CurrentBallScoreHitScore'; do
            case "$fault" in
                unknown\ rule*) edit='s/"CurrentBallScoreHitScore"/"NoSuchRule"/' ;;
                unknown\ tunable*) edit='s/"hit_score_layers"/"hit_score_layer"/' ;;
                *) edit='s/"hit_score_layers": 10/"hit_score_layers": "ten"/' ;;
            esac
            sed "$edit" "$work/standard.json" >"$standard"
            run 20 --quit-after=600
            expect_exit 4
            expect_line "ItemsDatabase: Failed to load item resource from manifest: items/ball/standard/standard.json (a rule cannot be read: rules[0]"
            expect_line "$fault"
            [ "$(grep -c . "$err")" -eq 1 ] || fail "more than the one line"
        done
        ;;
    window_broken_content)
        # In a window the same dead end, before a screen shows: no home screen to wait on.
        command -v xvfb-run >/dev/null || { echo "skipped: no xvfb-run for a window"; exit 77; }
        own_content
        printf '{"kind": "ball", ' >"$work/content/items/ball/standard/standard.json"
        # The window opens while the content is checked, so SDL's X11, D-Bus and GL driver libraries
        # are loaded, and they keep a few allocations to the end that a sanitizer build's leak check
        # would count as the game's; the headless dead ends check this path for leaks. Without a
        # session bus address SDL's video start has D-Bus launch one through the display, which can
        # block for good under load: a plainly absent bus fails at once and SDL goes on without it.
        env BRIMWOLD_USER_DIR="$work/user" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            timeout 30 xvfb-run -a "$brimwold" --quit-after=600 >"$out" 2>"$err"
        code=$?
        [ "$code" -eq 124 ] && fail "the window stayed open"
        expect_exit 4
        expect_line "ItemsDatabase: Failed to load item resource from manifest: items/ball/standard/standard.json (not valid JSON: "
        [ "$(grep -c . "$err")" -eq 1 ] || fail "more than the one line"
        ;;
    scenario_missing_item)
        own_content
        printf '%s' '{"run_state": {"seed": 1}, "populate": {"balls": ["ball.standard", "ball.nowhere"]},
            "auto_fire": true, "quit_after_round": true}' >"$work/content/tests/scenarios/lacking.json"
        run 20 --scenario=lacking --quit-after=600
        expect_exit 3
        expect_line "TestScenario: scenario lacking cannot go on: the catalogue has no item ball.nowhere"
        [ "$(grep -c . "$err")" -eq 1 ] || fail "more than the one line"
        ;;
    bad_seed)
        seed=seven run 20 --quit-after=1
        expect_exit 2
        expect_line "bad value for BRIMWOLD_TEST_SEED (want a decimal integer): seven"
        expect_line "BRIMWOLD_TEST_SEED is not a decimal integer: seven"
        ;;
    screenshot_no_folder)
        run 20 --quit-after=1 "--screenshot=$work/nonexistent/x.png@0.5"
        expect_exit 2
        expect_line "bad value for --screenshot: no folder $work/nonexistent"
        [ -e "$work/nonexistent" ] && fail "a folder was made"
        ;;
    screenshot_fifo)
        # A FIFO, a device or a link at the picture's path is not the game's to replace.
        mkfifo "$work/shot.png"
        ln -s "$work/user" "$work/link.png"
        for target in "$work/shot.png" /dev/null "$work/link.png"; do
            run 20 --quit-after=1 "--screenshot=$target@0.5"
            expect_exit 2
            expect_line "bad value for --screenshot: $target is "
        done
        [ -p "$work/shot.png" ] && [ -L "$work/link.png" ] || fail "the FIFO or the link was replaced"
        ;;
    quit_after_forever)
        run 20 --quit-after=1e308
        expect_exit 2
        expect_line "bad value for --quit-after (want 0 to 86400 seconds): 1e308"
        ;;
    shots_no_folder)
        run 20 --player-path=first_start "--player-path-shots=$work/a/b/c"
        expect_exit 2
        expect_line "PlayerPath: bad value for --player-path-shots: no folder $work/a/b/c"
        [ -e "$work/a" ] && fail "a folder was made"
        ;;
    screenshot_too_late)
        run 20 --quit-after=1 "--screenshot=$work/late.png@5"
        expect_exit 1
        expect_line "App: the screenshot $work/late.png was not written"
        ;;
    test_log_planted)
        # Whatever stands at the test log's names (a FIFO that would block, a link that would carry
        # the log into another file) is left alone; the log goes to a new file of its own.
        printf 'keep' >"$work/victim.txt"
        now=$(date -u +%s)
        for offset in $(seq 0 15); do
            stamp=$(date -u -d "@$((now + offset))" +%Y-%m-%d_%H-%M-%S)
            mkfifo "$work/user/test_log_$stamp.jsonl"
            ln -s "$work/victim.txt" "$work/user/test_log_${stamp}_2.jsonl"
        done
        run 60 --scenario=one_ball_round --quit-after=600 --test-log
        expect_exit 0
        [ "$(cat "$work/victim.txt")" = keep ] || fail "the log was written through a link"
        [ "$(find "$work/user" -maxdepth 1 -name 'test_log_*.jsonl' -type p | wc -l)" -eq 16 ] ||
            fail "a FIFO was replaced"
        log=$(find "$work/user" -maxdepth 1 -name 'test_log_*_3.jsonl' -type f | head -1)
        [ -n "$log" ] && grep -q '"t":"logger_start"' "$log" || fail "no log of its own"
        ;;
    same_seed)
        # Two runs of one seed write the same log, byte for byte (the file leaves its own
        # time-stamped path out; the printed start line carries it).
        for n in 1 2; do
            rm -rf "$work/user"
            mkdir -p "$work/user"
            run 60 --scenario=one_ball_round --quit-after=600
            expect_exit 0
            cp "$work"/user/test_log_*.jsonl "$work/log_$n.jsonl"
        done
        diff "$work/log_1.jsonl" "$work/log_2.jsonl" >"$work/log.diff" || fail "the logs differ: $(head -5 "$work/log.diff")"
        ;;
    *)
        echo "unknown case: $case_name" >&2
        exit 1
        ;;
esac
echo "ok: $case_name"
