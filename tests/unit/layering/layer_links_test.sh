#!/usr/bin/env bash
# Usage: layer_links_test.sh CHECKER CXX AR NM WORK_DIR
#
# The link check on two tiny layers: the lower one calling up must fail and name the symbol; the
# same call made through an interface of the lower layer, implemented above, must pass.
set -euo pipefail
checker=$1 cxx=$2 ar=$3 nm=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
cd "$work"

cat >interface.h <<'CPP'
struct Sink { virtual ~Sink() = default; virtual int take(int) = 0; };
int lower_calls_up(int value);
int lower_calls_through(Sink& sink, int value);
CPP
cat >lower.cpp <<'CPP'
#include "interface.h"
int higher_score(int value);
int lower_calls_up(int value) { return higher_score(value) + 1; }
int lower_calls_through(Sink& sink, int value) { return sink.take(value) + 1; }
CPP
cat >lower_clean.cpp <<'CPP'
#include "interface.h"
int lower_calls_through(Sink& sink, int value) { return sink.take(value) + 1; }
CPP
cat >higher.cpp <<'CPP'
#include "interface.h"
int higher_score(int value) { return value * 2; }
struct Doubler : Sink { int take(int value) override { return value * 2; } };
int higher_uses_lower(int value) { Doubler doubler; return lower_calls_through(doubler, value); }
CPP
for source in lower lower_clean higher; do
    "$cxx" -c -O0 -I. "$source.cpp" -o "$source.o"
done
"$ar" rcs liblower.a lower.o
"$ar" rcs liblower_clean.a lower_clean.o
"$ar" rcs libhigher.a higher.o

if bash "$checker" "$nm" probe/lower=liblower.a probe/higher=libhigher.a 2>back_edge.txt; then
    echo "FAIL: a call from the lower layer up to the higher one passed" >&2
    exit 1
fi
if ! grep -q "probe/lower (lower.o) needs higher_score(int), defined in probe/higher" back_edge.txt; then
    echo "FAIL: the report does not name the back-edge:" >&2
    cat back_edge.txt >&2
    exit 1
fi
if ! bash "$checker" "$nm" probe/lower=liblower_clean.a probe/higher=libhigher.a 2>clean.txt; then
    echo "FAIL: a call through an interface of the lower layer was refused:" >&2
    cat clean.txt >&2
    exit 1
fi
echo "layer links: a call up is refused, a call through an interface below passes"
