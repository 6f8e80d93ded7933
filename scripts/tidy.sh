#!/usr/bin/env bash
# Usage: scripts/tidy.sh BUILD_DIR JOBS [REV]
#
# clang-tidy with the checks of .clang-tidy over the sources of engine/, game/ and app/, read
# through the build's compile commands. With REV, only over what changed since that revision: a
# changed .cpp, and the .cpp beside a changed header (its other includers are left to `make tidy`).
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

if [ -n "$since" ]; then
    mapfile -t changed < <(git diff --name-only --diff-filter=d "$since" -- engine game app)
    sources=()
    for file in "${changed[@]}"; do
        case "$file" in
            *.cpp) sources+=("$file") ;;
            *.h) [ -f "${file%.h}.cpp" ] && sources+=("${file%.h}.cpp") ;;
        esac
    done
else
    mapfile -t sources < <(git ls-files -- 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp')
fi
if [ ${#sources[@]} -eq 0 ]; then
    echo "tidy: no sources to check"
    exit 0
fi

echo "tidy: ${#sources[@]} sources"
printf '%s\n' "${sources[@]}" | sort -u |
    xargs -P "$jobs" -n 4 "$tidy" -p "$build_dir" --quiet 2> >(grep -v "warnings generated" >&2)
