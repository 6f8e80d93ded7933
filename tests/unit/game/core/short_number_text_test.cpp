/*
 * Checks the short text for a number: whole when close enough to a whole number, otherwise at most
 * two decimals with trailing zeros dropped.
 */
#include "game/core/short_number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ShortNumberText, WholeWhenApproximatelyWholeElseTwoTrimmedDecimals) {
    const std::vector<std::pair<double, std::string>> cases = {
        {2.0, "2"},
        {2.000001, "2"},
        {1.999999, "2"},
        {1.5, "1.5"},
        {1.25, "1.25"},
        {0.333, "0.33"},
        {0.1, "0.1"},
        {-1.5, "-1.5"},
        {-0.000001, "0"},
        {0.0, "0"},
        {2.5e-5, "0"},
        {1000.5, "1000.5"},
        {1000000.5, "1000001"},  // relative tolerance: 0.5 is within 0.00001 of a million
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    // The value goes into the message because all cases share one test; -0.000001 must print "0",
    // without a minus sign.
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(game::ShortNumberText::format_number(value), expected) << value;
    }
}

}  // namespace
