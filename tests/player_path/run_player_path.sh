#!/usr/bin/env bash
# Plays one player path on the real game, headless on virtual time with the offscreen renderer,
# in a fresh user data folder on test seed 8 (on which the paths clear their rounds), and writes
# a screenshot per step under <output folder>/shots. A path that closes the window goes on in a
# new process on the same user data folder, one process per part.
#   run_player_path.sh <brimwold> <name> <output folder> [expected exit code, default 0]
set -u
BRIMWOLD="$1"
NAME="$2"
OUT="$3"
EXPECTED="${4:-0}"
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
    env BRIMWOLD_USER_DIR="$OUT/user" BRIMWOLD_TEST_SEED="${BRIMWOLD_TEST_SEED:-8}" \
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        "$BRIMWOLD" --headless --render-offscreen "--player-path=$NAME" "--player-path-part=$PART" \
        "--player-path-shots=$OUT/shots"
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
