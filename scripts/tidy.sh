#!/usr/bin/env bash
# Usage: scripts/tidy.sh BUILD_DIR JOBS [REV | --ci [BASE]]
#
# clang-tidy with the checks of .clang-tidy over the sources of engine/, game/ and app/, read
# through the build's compile commands. With REV, only over what changed since that revision: a
# changed .cpp, and the .cpp beside a changed header (its other includers are left to `make tidy`).
# With --ci, over what changed since BASE (by default where HEAD left main; nothing when there is
# no main) plus the floor of tools/tidy_floor.sh, the few files that hold every header to the
# checks: the build must have run, as the floor is read from its dependency log.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
jobs=$2
since=${3:-}

tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
if [ -z "$tidy" ]; then
    echo "tidy: clang-tidy is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
if [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "tidy: no $build_dir/compile_commands.json; configure the build first" >&2
    exit 2
fi

changed_sources() {
    local file
    mapfile -t changed < <(git diff --name-only --diff-filter=d "$1" -- engine game app)
    for file in "${changed[@]}"; do
        case "$file" in
            *.cpp) echo "$file" ;;
            *.h) [ -f "${file%.h}.cpp" ] && echo "${file%.h}.cpp" ;;
        esac
    done
    return 0
}

if [ "$since" = "--ci" ]; then
    base=${4:-}
    if [ -z "$base" ] && git rev-parse -q --verify main >/dev/null; then
        base=$(git merge-base HEAD main)
    fi
    mapfile -t floor < <(bash tools/tidy_floor.sh "$build_dir")
    if [ ${#floor[@]} -eq 0 ]; then
        echo "tidy: no dependency log in $build_dir; build it first" >&2
        exit 2
    fi
    sources=("${floor[@]}")
    if [ -n "$base" ]; then
        mapfile -t -O ${#sources[@]} sources < <(changed_sources "$base")
    fi
    echo "tidy: the floor of ${#floor[@]} files${base:+, and what changed since ${base:0:12}}"
elif [ -n "$since" ]; then
    mapfile -t sources < <(changed_sources "$since")
else
    mapfile -t sources < <(git ls-files -- 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp')
fi
if [ ${#sources[@]} -eq 0 ]; then
    echo "tidy: no sources to check"
    exit 0
fi

mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
echo "tidy: ${#sources[@]} sources"
printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -n 4 "$tidy" -p "$build_dir" --quiet 2> >(grep -v "warnings generated" >&2)
