/*
 * Checks fill_text, which replaces printf-like placeholders in a pattern with values taken in
 * order. A table of cases covers conversions, widths, and patterns that do not match their values,
 * all of which must pass without a log line. A shorter test passes the values as a braced list and
 * as an eng::Array.
 */
#include "engine/core/text_filler.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/log_capture.h"

namespace {

TEST(TextFiller, FillsPlaceholdersInOrder) {
    struct Case {
        const char* pattern;
        std::vector<eng::Variant> values;
        const char* expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A sign counts toward the width, so -7 in `%03d` gives -07, and a tie in `%.0f` goes to the
    // even digit, so 2.5 gives 2.
    const Case cases[] = {
        {"Skip +$%d", {15}, "Skip +$15"},
        {"%s scored %d", {"Comet", 1200}, "Comet scored 1200"},
        {"%d|%d|%d", {2.9, -2.9, true}, "2|-2|1"},  // reals truncate toward zero
        {"%d", {"42"}, "42"},
        {"%s", {1.5}, "1.5"},
        {"100%% sure, %d%%", {7}, "100% sure, 7%"},
        {"delta_ms=%.2f age=%.2f", {83.3333, -1.0}, "delta_ms=83.33 age=-1.00"},
        {"%.0f|%f", {2.5, 0.1}, "2|0.100000"},
        {"stage_%02d round_%02d", {3, 12}, "stage_03 round_12"},
        {"[%5s][%-5s][%03d]", {"ab", "ab", -7}, "[   ab][ab   ][-07]"},
        {"%6.2f|%.1f", {3.14159, inf}, "  3.14|inf"},
        {"%x %i %n %.s %5", {"unused"}, "%x %i %n %.s %5"},  // not ours: kept, no value taken
        {"trailing %", {}, "trailing %"},
        {"%s and %s and %d", {"one"}, "one and %s and %d"},        // too few values
        {"%s", {"a", "b", "c"}, "a"},                              // too many values
        {"%s", {"%d %s %%"}, "%d %s %%"},                          // a value is never read as a pattern
        {"%999999999999d|%.99f", {1, 2}, "%999999999999d|%.99f"},  // absurd widths stay text
        {"无 %s 中文", {"值"}, "无 值 中文"},
        {"", {1}, ""},
    };
    test::ScopedLogCapture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(eng::fill_text(c.pattern, c.values), c.expected) << c.pattern;
    }
    EXPECT_TRUE(capture.lines.empty());
}

TEST(TextFiller, AcceptsListsAndArrays) {
    EXPECT_EQ(eng::fill_text("%s-%d", {"a", 1}), "a-1");
    EXPECT_EQ(eng::fill_text("%s-%d", eng::Array{"b", 2}), "b-2");
    // With no values at all the placeholder stays in the text.
    EXPECT_EQ(eng::fill_text("%s", {}), "%s");
}

}  // namespace
