#!/usr/bin/env bash
# Usage: tools/tidy_floor.sh BUILD_DIR
#
# Prints a small set of our .cpp files whose translation units together include every header
# of engine/, game/ and app/ that the build compiles, read from the build's dependency log
# (so the build must have run). clang-tidy checks a header through any file that includes it,
# so running it over these few files holds every header to the checks in a fraction of the
# time of the whole tree. The choice is greedy (the file that adds the most unchecked headers
# first, the path breaking ties), hence the same for the same tree.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: tidy_floor.sh BUILD_DIR" >&2
    exit 2
fi
build_dir=$1

# Paths in the log are relative to the build folder or absolute, depending on how the build was
# configured; both are made relative to the checkout.
root=$(pwd -P)
ninja -C "$build_dir" -t deps 2>/dev/null | awk -v root="$root/" '
    # An object line opens a unit; its first dependency is the source, the rest are includes.
    /^[^ ]/ { source = ""; next }
    {
        path = $1
        sub(/^(\.\.\/)+/, "", path)
        if (index(path, root) == 1) path = substr(path, length(root) + 1)
        if (source == "") {
            source = path ~ /^(engine|game|app)\/.*\.cpp$/ ? path : "-"
            if (source != "-") sources[source] = 1
            next
        }
        if (source != "-" && path ~ /^(engine|game|app)\/.*\.h$/ && !((source, path) in has)) {
            has[source, path] = 1
            includes[source] = includes[source] SUBSEP path
            if (!(path in pending)) { pending[path] = 1; left++ }
        }
    }
    END {
        while (left > 0) {
            best = ""; best_gain = 0
            for (s in sources) {
                n = split(substr(includes[s], 2), list, SUBSEP)
                gain = 0
                for (i = 1; i <= n; i++) if (list[i] in pending) gain++
                if (gain > best_gain || (gain == best_gain && gain > 0 && s < best)) {
                    best = s; best_gain = gain
                }
            }
            if (best == "") break
            n = split(substr(includes[best], 2), list, SUBSEP)
            for (i = 1; i <= n; i++) if (list[i] in pending) { delete pending[list[i]]; left-- }
            delete sources[best]
            print best
        }
    }' | sort
