#!/usr/bin/env bash
# Plays one player path on the real game, headless on virtual time with the offscreen renderer,
# in a fresh user data folder on test seed 8 (on which the paths clear their rounds), and writes
# a screenshot per step under <output folder>/shots. A path that closes the window goes on in a
# new process on the same user data folder, one process per part. With "window" it plays in a
# window of an Xvfb display instead, on real time, as a player's start builds its first screen
# while the window opens.
#   run_player_path.sh <brimwold> <name> <output folder> [expected exit code, default 0] [window]
set -u
BRIMWOLD="$1"
NAME="$2"
OUT="$3"
EXPECTED="${4:-0}"
MODE="${5:-offscreen}"
if [ "$MODE" = window ] && ! command -v xvfb-run >/dev/null; then
    echo "skipped: no xvfb-run for a window"
    exit 77
fi
rm -rf "$OUT" && mkdir -p "$OUT/user" "$OUT/shots"
# A path named first_start* plays a fresh install, first-run tutorial included; every other path
# plays as a player who has seen the tutorial.
case "$NAME" in
    first_start*) ;;
    *) printf '[preferences]\nhas_seen_intro_tutorial = true\n' > "$OUT/user/settings.cfg" ;;
esac
SCRIPT="$(dirname "$0")/../../content/tests/player_paths/$NAME.json"
PARTS=1
if [ -f "$SCRIPT" ]; then
    PARTS=$(( $(grep -c '"close_window"' "$SCRIPT") + 1 ))
fi
for (( PART = 0; PART < PARTS; PART++ )); do
    if [ "$MODE" = window ]; then
        # Without a session bus address SDL's video start has D-Bus launch one through the display,
        # which can block for good under load: a plainly absent bus fails at once. The display's
        # and the GL driver's libraries keep allocations to the end that a leak check would count.
        env BRIMWOLD_USER_DIR="$OUT/user" BRIMWOLD_TEST_SEED="${BRIMWOLD_TEST_SEED:-8}" \
            SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            xvfb-run -a -s '-screen 0 720x1280x24' \
            "$BRIMWOLD" "--player-path=$NAME" "--player-path-part=$PART" "--player-path-shots=$OUT/shots"
    else
        env BRIMWOLD_USER_DIR="$OUT/user" BRIMWOLD_TEST_SEED="${BRIMWOLD_TEST_SEED:-8}" \
            SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
            "$BRIMWOLD" --headless --render-offscreen "--player-path=$NAME" "--player-path-part=$PART" \
            "--player-path-shots=$OUT/shots"
    fi
    status=$?
    # Every part but the last must end as a closed window does; the last gives the expected code.
    want=0
    if [ $PART -eq $((PARTS - 1)) ]; then
        want="$EXPECTED"
    fi
    if [ "$status" != "$want" ]; then
        echo "player path $NAME, part $((PART + 1)) of $PARTS: exit code $status, expected $want (screenshots in $OUT/shots)"
        exit 1
    fi
done
echo "player path $NAME: exit code $status as expected after $PARTS part(s) (screenshots in $OUT/shots)"
