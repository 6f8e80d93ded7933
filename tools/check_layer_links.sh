#!/usr/bin/env bash
# Usage: check_layer_links.sh NM LAYER=ARCHIVE...   (the layers' archives, bottom to top)
#
# Fails when an archive needs a symbol that only a layer above it defines: the linker would
# resolve it silently whenever the defining member was already pulled in for someone else. A
# symbol defined nowhere in the list (the standard library, SDL, Box2D ...) is not ours to judge.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: check_layer_links.sh NM LAYER=ARCHIVE..." >&2
    exit 2
fi
nm_tool=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rank=0
for pair in "$@"; do
    layer=${pair%%=*}
    archive=${pair#*=}
    if [ ! -f "$archive" ]; then
        echo "check_layer_links: no archive $archive for $layer" >&2
        exit 2
    fi
    # POSIX format with file names: "archive[member]: symbol type ...".
    "$nm_tool" -A -P -g --defined-only "$archive" 2>/dev/null |
        awk -v rank="$rank" -v layer="$layer" '{ print rank, layer, $2 }' >>"$work/defined"
    "$nm_tool" -A -P -u "$archive" 2>/dev/null |
        awk -v rank="$rank" -v layer="$layer" '$3 == "U" {
            member = $1; sub(/^.*\[/, "", member); sub(/\]:$/, "", member)
            print rank, layer, member, $2 }' >>"$work/needed"
    rank=$((rank + 1))
done
touch "$work/defined" "$work/needed"

awk 'NR == FNR {
         if (!($3 in lowest) || $1 < lowest[$3]) { lowest[$3] = $1; owner[$3] = $2 }
         next
     }
     ($4 in lowest) && lowest[$4] > $1 { print $2 " (" $3 ") needs " $4 ", defined in " owner[$4] }' \
    "$work/defined" "$work/needed" | sort -u >"$work/back_edges"

if [ -s "$work/back_edges" ]; then
    demangle=cat
    if command -v c++filt >/dev/null 2>&1; then
        demangle=c++filt
    fi
    echo "check_layer_links: a layer links to a layer above it:" >&2
    "$demangle" <"$work/back_edges" | sed 's/^/  /' >&2
    exit 1
fi
