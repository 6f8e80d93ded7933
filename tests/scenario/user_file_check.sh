#!/usr/bin/env bash
# A damaged user file never stops the game: each case plants one damaged file in a fresh user
# folder, starts the real game headless and checks that it plays on with one line naming the file
# and why, that the file is kept aside as it was (byte for byte, or the very same entry), that what
# it stood for starts from its defaults, and that a second start finds nothing left to say.
#
#   user_file_check.sh <brimwold> <work folder> <file> <damage>
#
# <file> is settings, collection, best_score or autosave; <damage> one of over_cap, fifo, device,
# link_in, link_out, unreadable, deep, wrong_type, foreign_schema. Exit 0 when the case holds.
set -u

brimwold=$1
work=$2
file_name=$3
damage=$4
case_name="$file_name.$damage"

rm -rf "$work"
mkdir -p "$work/user/saves"
user="$work/user"
err="$work/game.err"
kept="$work/kept"

# shellcheck source=case_support.sh
. "$(dirname "$0")/case_support.sh"

case "$file_name" in
    settings)
        rel=settings.cfg cap=262144 reporter="ConfigFile: cannot load the file: " then="starting empty"
        good='[preferences]
sfx_volume = 0.25
'
        ;;
    collection)
        rel=collection_progress.cfg cap=1048576 reporter="ConfigFile: cannot load the file: " then="starting empty"
        good='[discovered]
"ball.standard" = true
'
        ;;
    best_score)
        rel=saves/best_score.json cap=65536 then="the best score starts from 0"
        reporter="BestScoreService: cannot use the best score file: it is "
        good='{"best_score": 5000.5, "saved_at": "2026-12-01T10:00:00", "schema_version": 2}'
        ;;
    autosave)
        rel=saves/autosave_current_run.json cap=16777216 then="a new run starts"
        reporter="RunSaveService: cannot use the save file: it is "
        good='{"schema_version": 4, "run_state": {}, "items": []}'
        ;;
    *)
        echo "unknown file: $file_name" >&2
        exit 1
        ;;
esac
path="$user/$rel"
reason=""
same_entry=""   # compare the entry itself (inode), not its bytes

case "$damage" in
    over_cap)
        # Sparse: a file of 3 GB that would take as long as it is large to read whole.
        truncate -s 3G "$path"
        reason="larger than $cap bytes (3221225472 bytes)"
        same_entry=1
        ;;
    fifo)
        mkfifo "$path"
        reason="a FIFO, not a regular file"
        same_entry=1
        ;;
    device)
        mknod "$path" c 1 3 2>/dev/null || { echo "skipped ($case_name): cannot make a device here"; exit 0; }
        reason="a character device, not a regular file"
        same_entry=1
        ;;
    link_in)
        # A link to another of the player's files: a write through it would replace that one.
        printf '%s' "$good" >"$user/other_file"
        cp "$user/other_file" "$work/other_before"
        ln -s "$user/other_file" "$path"
        reason="a link, not a regular file"
        same_entry=1
        ;;
    link_out)
        printf '%s' "$good" >"$work/outside_file"
        cp "$work/outside_file" "$work/other_before"
        ln -s "$work/outside_file" "$path"
        reason="a link leading outside the user folder, not a regular file"
        same_entry=1
        ;;
    unreadable)
        printf '%s' "$good" >"$path"
        chmod 000 "$path"
        reason="unreadable (Permission denied)"
        ;;
    deep)
        if [[ "$rel" == *.cfg ]]; then
            # One dotted key of 15,000 parts.
            { printf 'a'; for _ in $(seq 14999); do printf '.a'; done; printf ' = true\n'; } >"$path"
            reason="line 1: nested deeper than 64 levels"
        else
            head -c 60000 /dev/zero | tr '\0' '[' >"$path"
            reason="nesting deeper than 256 levels"
            [ "$file_name" = best_score ] && reporter="BestScoreService: failed to parse best score file: "
        fi
        ;;
    wrong_type)
        case "$file_name" in
            best_score)
                printf '%s' '{"best_score": "NaN", "schema_version": 2}' >"$path"
                reason='best score is not a finite number: "NaN"'
                reporter="BestScoreService: "
                ;;
            *) echo "skipped ($case_name): checked in process"; exit 0 ;;
        esac
        ;;
    foreign_schema)
        case "$file_name" in
            best_score)
                printf '%s' '{"best_score": 10, "schema_version": 3}' >"$path"
                reason="incompatible schema version: 3"
                reporter="BestScoreService: "
                ;;
            *) echo "skipped ($case_name): checked in process"; exit 0 ;;
        esac
        ;;
    *)
        echo "unknown damage: $damage" >&2
        exit 1
        ;;
esac
if [ -n "$same_entry" ]; then
    before=$(stat -c '%i %F %s' "$path")
elif [ "$damage" != unreadable ]; then
    cp "$path" "$kept"
fi

start_game() {
    local -a as=()
    if [ "$damage" = unreadable ] && [ "$(id -u)" -eq 0 ]; then
        # Root reads any file; the player does not.
        chown -R 65534:65534 "$user"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    env BRIMWOLD_USER_DIR="$user" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout 20 "${as[@]}" "$brimwold" --headless --quit-after=1 >/dev/null 2>"$err"
    code=$?
    [ "$code" -eq 124 ] && fail "still running after 20s"
    [ "$code" -eq 0 ] || fail "exit $code, expected 0"
}

start_game
aside="$path.corrupt"
expected="$reason ($path); kept aside as $aside; $then"
found=$(grep -cF -- "$path" "$err")
[ "$found" -eq 1 ] || fail "$found lines name $path, expected 1"
grep -qF -- "$expected" "$err" || fail "no line \"...$expected\""
grep -F -- "$path" "$err" | grep -qF -- "$reporter" || fail "the line does not start with \"$reporter\""
[ -e "$path" ] && [ ! -L "$path" ] && [ ! -f "$path" ] && fail "something other than a plain file is at $path"
if [ -n "$same_entry" ]; then
    [ "$(stat -c '%i %F %s' "$aside")" = "$before" ] || fail "the entry kept aside is not the one planted"
elif [ "$damage" = unreadable ]; then
    chmod 600 "$aside"
    printf '%s' "$good" >"$work/good"
    cmp -s "$aside" "$work/good" || fail "the unreadable file was changed"
else
    cmp -s "$aside" "$kept" || fail "the file kept aside differs from the one planted"
fi
if [ -e "$work/other_before" ]; then
    target="$user/other_file"
    [ "$damage" = link_out ] && target="$work/outside_file"
    cmp -s "$target" "$work/other_before" || fail "the file behind the link was changed"
fi

# The defaults were used and the damage is not met again.
start_game
grep -qF -- "$path" "$err" && fail "the second start still names $path"
echo "ok: $case_name"
