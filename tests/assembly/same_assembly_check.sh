#!/usr/bin/env bash
# The game, the test binaries and the benchmarks must register the same rule families, keyword
# rules and command handlers: each prints what it registered (--describe-assembly) and every
# description must equal the game's. A description that names no keyword rule factory or no
# keyword fails too, so the three cannot agree on an empty start-up.
#
#   same_assembly_check.sh <work_dir> <brimwold> <other binary>...
set -uo pipefail
work_dir="$1"
shift
game="$1"
shift
rm -rf "${work_dir}"
mkdir -p "${work_dir}/user"
describe() {
    env BRIMWOLD_USER_DIR="${work_dir}/user" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$1" --headless --describe-assembly
}
if ! describe "${game}" >"${work_dir}/game.json" 2>"${work_dir}/game.err"; then
    echo "FAIL: ${game} --describe-assembly exited non-zero" >&2
    cat "${work_dir}/game.err" >&2
    exit 1
fi
for needed in '"keyword_rule_factory":"catalogue"' '"id":"imperishable"' '"rules":["ImperishableDestroyGuard"]' \
    '"board_command_handlers":["add_cash"'; do
    if ! grep -qF "${needed}" "${work_dir}/game.json"; then
        echo "FAIL: the game's start-up registers no ${needed}" >&2
        cat "${work_dir}/game.json" >&2
        exit 1
    fi
done
status=0
for other in "$@"; do
    name="$(basename "${other}")"
    if ! describe "${other}" >"${work_dir}/${name}.json" 2>"${work_dir}/${name}.err"; then
        echo "FAIL: ${other} --describe-assembly exited non-zero" >&2
        cat "${work_dir}/${name}.err" >&2
        status=1
        continue
    fi
    if ! cmp -s "${work_dir}/game.json" "${work_dir}/${name}.json"; then
        echo "FAIL: ${name} registers otherwise than the game:" >&2
        diff <(tr ',' '\n' <"${work_dir}/game.json") <(tr ',' '\n' <"${work_dir}/${name}.json") >&2
        status=1
    else
        echo "ok: ${name} registers as the game does"
    fi
done
exit ${status}
