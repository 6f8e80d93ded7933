#!/usr/bin/env bash
# Plays one player path on the real game, headless on virtual time with the offscreen renderer,
# in a fresh user data folder on test seed 8 (on which the paths clear their rounds), and writes
# a screenshot per step under <output folder>/shots.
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
env BRIMWOLD_USER_DIR="$OUT/user" BRIMWOLD_TEST_SEED="${BRIMWOLD_TEST_SEED:-8}" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$BRIMWOLD" --headless --render-offscreen "--player-path=$NAME" "--player-path-shots=$OUT/shots"
status=$?
if [ "$status" != "$EXPECTED" ]; then
    echo "player path $NAME: exit code $status, expected $EXPECTED (screenshots in $OUT/shots)"
    exit 1
fi
echo "player path $NAME: exit code $status as expected (screenshots in $OUT/shots)"
