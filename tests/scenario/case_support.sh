# Shared by the headless case checks; sourced after they set `case_name` and `err` (the game's
# stderr file).

# fail <reason...>: names the case and the reason, shows what the game said, and ends the check.
fail() {
    echo "FAIL ($case_name): $*" >&2
    echo "--- stderr ---" >&2
    cat "$err" >&2 2>/dev/null
    exit 1
}
