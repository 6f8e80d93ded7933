/*
 * Pins down how score numbers become text and how odd inputs are tamed before display. Table rows
 * flow through one parameterised test: each row names a format, run_format picks the matching
 * ScoreValue call, and the returned string must match exactly. Plain tests then check the helpers
 * directly: clamping, the decimal exponent, tie rounding and reading from a variant. The tests
 * share no mutable state, so they can run in any order.
 */
#include "game/actions/score/score_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Both special values serve only as inputs; NaN could not be an expected result under EXPECT_EQ,
// because it compares unequal even to itself.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Rows fill this aggregate by position, so the field order matters. A row with three values leaves
// digits at -1.
struct FormatCase {
    const char* format;
    double value;
    std::string expected;
    // The marker has to be negative because 0 is a real request: scoreboard 42 with 0 digits gives
    // "42", while the default pads it to "000042".
    int digits = -1;  // -1: the format's default
};

// Copying the name into a std::string makes each == compare characters; comparing two const char*
// would compare addresses. A negative digits value selects the overload or default without a
// count, so the default itself gets tested.
std::string run_format(const FormatCase& c) {
    const std::string name = c.format;
    // Above a thousand, digits counts significant figures: 1234 gives "1.23K" by default and
    // "1.234K" with 4. Rounding can carry into the next tier, so 999499 is "999K" but 999500 is
    // "1M".
    if (name == "compact") {
        return c.digits < 0 ? game::ScoreValue::format_compact(c.value)
                            : game::ScoreValue::format_compact(c.value, c.digits);
    }
    // Here digits is a minimum width, not a precision: 42 with 5 gives "00042", and 1234567 keeps
    // all seven digits under the default of six. From 999999999.5 the text turns compact, "1B".
    if (name == "scoreboard") {
        return c.digits < 0 ? game::ScoreValue::format_scoreboard(c.value)
                            : game::ScoreValue::format_scoreboard(c.value, c.digits);
    }
    // Popup takes no count, so digits in such a row has no effect. Whole numbers hold up to
    // 9999999.4; 1e7 becomes "10M".
    if (name == "popup") {
        return game::ScoreValue::format_score_popup(c.value);
    }
    // Positive results gain a plus, but a value that shows as "0" gets no sign, as with 0.000001.
    if (name == "signed") {
        return c.digits < 0 ? game::ScoreValue::format_signed_compact(c.value)
                            : game::ScoreValue::format_signed_compact(c.value, c.digits);
    }
    // Any name not matched above lands here, so a misspelt format in a row is run as scientific.
    // The mantissa can carry too: 999600 rounds to 10.0e5 and is written "1e6".
    return c.digits < 0 ? game::ScoreValue::format_scientific(c.value)
                        : game::ScoreValue::format_scientific(c.value, c.digits);
}

class ScoreValueFormat : public ::testing::TestWithParam<FormatCase> {};

// The streamed format and value identify the failing row, since the compared strings alone would
// not show the input.
TEST_P(ScoreValueFormat, WritesTheExpectedText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(run_format(c), c.expected) << c.format << " of " << c.value;
}

// The whole table of edge cases, including the quirks that come from computing the decimal
// exponent as ln x / ln 10 (1000 stays "1000" while 1001 is "1K"; 1e36 is "1000Dc").
INSTANTIATE_TEST_SUITE_P(
    EdgeTable, ScoreValueFormat,
    ::testing::Values(
        FormatCase{"compact", 0.0, "0"}, FormatCase{"compact", 0.000004, "0"},
        FormatCase{"compact", NaN, "0"}, FormatCase{"compact", 0.4, "0.4"},
        FormatCase{"compact", 0.123, "0.12"}, FormatCase{"compact", 0.999, "1"},
        FormatCase{"compact", 2.5, "2"}, FormatCase{"compact", 3.5, "4"}, FormatCase{"compact", 999.4, "999"},
        FormatCase{"compact", 999.5, "1000"}, FormatCase{"compact", 1000.0, "1000"},
        FormatCase{"compact", 1001.0, "1K"}, FormatCase{"compact", 1234.0, "1.23K"},
        FormatCase{"compact", 9996.0, "10K"}, FormatCase{"compact", 12345.0, "12.3K"},
        FormatCase{"compact", 123456.0, "123K"}, FormatCase{"compact", 999499.0, "999K"},
        FormatCase{"compact", 999500.0, "1M"}, FormatCase{"compact", -1234.0, "-1.23K"},
        FormatCase{"compact", 1.5e9, "1.5B"}, FormatCase{"compact", 9.99e35, "999Dc"},
        FormatCase{"compact", 9.995e35, "1000Dc"}, FormatCase{"compact", 1e36, "1000Dc"},
        FormatCase{"compact", 1.234e40, "1.23e40"}, FormatCase{"compact", INF, "1e300"},
        FormatCase{"compact", -INF, "-1e300"}, FormatCase{"scoreboard", 0.0, "000000"},
        FormatCase{"scoreboard", -3.0, "000000"}, FormatCase{"scoreboard", 0.4, "000000"},
        FormatCase{"scoreboard", 2.5, "000002"}, FormatCase{"scoreboard", 1234.0, "001234"},
        FormatCase{"scoreboard", 1234567.0, "1234567"}, FormatCase{"scoreboard", 999999999.4, "999999999"},
        FormatCase{"scoreboard", 999999999.5, "1B"}, FormatCase{"scoreboard", 1.5e9, "1.5B"},
        FormatCase{"popup", 0.4, "0"}, FormatCase{"popup", 1234.5, "1234"},
        FormatCase{"popup", 9999999.4, "9999999"}, FormatCase{"popup", 1e7, "10M"},
        FormatCase{"popup", 12345678.0, "12.3M"}, FormatCase{"signed", 0.0, "0"},
        FormatCase{"signed", 0.000001, "0"}, FormatCase{"signed", 1234.0, "+1.23K"},
        FormatCase{"signed", -0.4, "-0.4"}, FormatCase{"scientific", 1234.0, "1.23e3"},
        FormatCase{"scientific", 999600.0, "1e6"}, FormatCase{"scientific", -1234.0, "-1.23e3"},
        FormatCase{"scientific", 1e300, "1e300"}, FormatCase{"scientific", 123456789.0, "1.2346e8", 5}));

// Beyond the table: the digit counts and the places where exponent and tier change hands.
INSTANTIATE_TEST_SUITE_P(
    DigitsAndBoundaries, ScoreValueFormat,
    ::testing::Values(FormatCase{"scientific", 0.00123, "1.23e-3"}, FormatCase{"scientific", 1e6, "1e6"},
                      FormatCase{"scientific", NaN, "0"}, FormatCase{"scientific", 1234.0, "1e3", 1},
                      FormatCase{"compact", 1234.0, "1.234K", 4}, FormatCase{"compact", 1e6, "1M"},
                      FormatCase{"compact", 999999.0, "1M"}, FormatCase{"compact", 1e9, "1B"},
                      FormatCase{"scoreboard", 42.0, "42", 0}, FormatCase{"scoreboard", 42.0, "00042", 5},
                      FormatCase{"scoreboard", NaN, "000000"}, FormatCase{"popup", -1234.0, "-1234"},
                      FormatCase{"popup", -12345678.0, "-12.3M"}, FormatCase{"signed", -1234567.0, "-1.23M"},
                      FormatCase{"signed", 1234.0, "+1.234K", 4}));

// The limit is 1e300 in both directions, so even the finite 1e301 is cut back, while 1e300 itself
// passes unchanged.
TEST(ScoreValue, FiniteClampsToTheLargestMagnitudeAndZeroesNaN) {
    EXPECT_EQ(game::ScoreValue::finite(1e301), 1e300);
    EXPECT_EQ(game::ScoreValue::finite(-INF), -1e300);
    EXPECT_EQ(game::ScoreValue::finite(INF), 1e300);
    EXPECT_EQ(game::ScoreValue::finite(NaN), 0.0);
    EXPECT_EQ(game::ScoreValue::finite(-12.5), -12.5);
    EXPECT_EQ(game::ScoreValue::finite(1e300), 1e300);
}

// In doubles ln 1000 / ln 10 falls just under 3, so rounding down yields 2, whereas 1e4 lands on
// 4. Swapping in log10 would return 3 and break the table rows that depend on this. For 0.5 the
// quotient is about -0.3, and -1 shows that it is floored, not truncated.
TEST(ScoreValue, DecimalExponentKeepsTheNaturalLogQuotientQuirk) {
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1000.0), 2);
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1e6), 5);
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1e36), 35);
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1e4), 4);
    EXPECT_EQ(game::ScoreValue::decimal_exponent(0.5), -1);
}

// These halves and quarters are exact in binary, so they are true ties: -3.75 lies midway between
// -3.7 and -3.8 and goes to the even 8. Trailing zeros stay, as "12.00" shows.
TEST(ScoreValue, FixedTextSendsExactTiesToTheEvenNeighbour) {
    EXPECT_EQ(game::ScoreValue::fixed_text(0.5, 0), "0");
    EXPECT_EQ(game::ScoreValue::fixed_text(1.5, 0), "2");
    EXPECT_EQ(game::ScoreValue::fixed_text(2.5, 0), "2");
    EXPECT_EQ(game::ScoreValue::fixed_text(1.25, 1), "1.2");
    EXPECT_EQ(game::ScoreValue::fixed_text(-3.75, 1), "-3.8");
    EXPECT_EQ(game::ScoreValue::fixed_text(12.0, 2), "12.00");
}

}  // namespace

namespace {

// Nothing is converted: the text "1234" and true give 0, not 1234 and 1. Integers and doubles are
// accepted, then held to the same limits as finite, so 1e301 comes back as 1e300 and NaN as 0.
TEST(ScoreValue, FromVariantTakesOnlyNumbers) {
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant()), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant("1234")), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(true)), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(eng::Array())), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(eng::Dictionary{{"score", 5}})), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(7)), 7.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(-2.5)), -2.5);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(std::numeric_limits<double>::quiet_NaN())), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(1e301)), 1e300);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(-std::numeric_limits<double>::infinity())), -1e300);
}

}  // namespace
