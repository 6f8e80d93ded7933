/*
 * Checks how scores become display text, how they are clamped and how they are read from loosely
 * typed values. Two tables of FormatCase rows feed one parameterised test, which sends each row
 * through run_format and compares the returned text exactly. Plain tests after the tables pin the
 * clamp, the decimal exponent, fixed-point rounding and the conversion from engine variants. The
 * expected strings include rounding quirks, so a change in the arithmetic shows up as a failing
 * row.
 */
#include "game/core/score_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One table row. A row may stop after the expected text, which leaves digits at -1; a fourth value
// asks for a digit count, as where 1234 in compact form gives "1.234K" with 4 digits and "1.23K"
// without.
struct FormatCase {
    const char* format;
    double value;
    std::string expected;
    int digits = -1;  // -1: the format's default
};

// Picks the formatter by the row's name. A negative digit count calls the function without that
// argument, so its own default is tested instead of a copy kept here.
std::string run_format(const FormatCase& c) {
    // Held as a std::string so that == compares characters; on the raw const char* it would
    // compare addresses.
    const std::string name = c.format;
    if (name == "compact") {
        return c.digits < 0 ? game::ScoreValue::format_compact(c.value)
                            : game::ScoreValue::format_compact(c.value, c.digits);
    }
    if (name == "scoreboard") {
        return c.digits < 0 ? game::ScoreValue::format_scoreboard(c.value)
                            : game::ScoreValue::format_scoreboard(c.value, c.digits);
    }
    // This formatter is called without a digit count, so digits has no effect in a popup row.
    if (name == "popup") {
        return game::ScoreValue::format_score_popup(c.value);
    }
    if (name == "signed") {
        return c.digits < 0 ? game::ScoreValue::format_signed_compact(c.value)
                            : game::ScoreValue::format_signed_compact(c.value, c.digits);
    }
    // Names not matched above end here. A new format needs its own branch before this point, or
    // its rows are written in scientific form.
    return c.digits < 0 ? game::ScoreValue::format_scientific(c.value)
                        : game::ScoreValue::format_scientific(c.value, c.digits);
}

class ScoreValueFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScoreValueFormat, WritesTheExpectedText) {
    const FormatCase& c = GetParam();
    // The message carries format and value because the generated test names only hold the suite
    // name and a row index.
    EXPECT_EQ(run_format(c), c.expected) << c.format << " of " << c.value;
}

// The whole table of edge cases, including the quirks that come from computing the decimal
// exponent as ln x / ln 10 (1000 stays "1000" while 1001 is "1K"; 1e36 is "1000Dc").
// clang-format off
const FormatCase EDGE_TABLE[] = {
    {"compact", 0.0, "0"},
    {"compact", 0.000004, "0"},
    {"compact", NaN, "0"},
    {"compact", 0.4, "0.4"},
    {"compact", 0.123, "0.12"},
    {"compact", 0.999, "1"},
    {"compact", 2.5, "2"},
    {"compact", 3.5, "4"},
    {"compact", 999.4, "999"},
    {"compact", 999.5, "1000"},
    {"compact", 1000.0, "1000"},
    {"compact", 1001.0, "1K"},
    {"compact", 1234.0, "1.23K"},
    {"compact", 9996.0, "10K"},
    {"compact", 12345.0, "12.3K"},
    {"compact", 123456.0, "123K"},
    {"compact", 999499.0, "999K"},
    {"compact", 999500.0, "1M"},
    {"compact", -1234.0, "-1.23K"},
    {"compact", 1.5e9, "1.5B"},
    {"compact", 9.99e35, "999Dc"},
    {"compact", 9.995e35, "1000Dc"},
    {"compact", 1e36, "1000Dc"},
    {"compact", 1.234e40, "1.23e40"},
    {"compact", INF, "1e300"},
    {"compact", -INF, "-1e300"},
    {"scoreboard", 0.0, "000000"},
    {"scoreboard", -3.0, "000000"},
    {"scoreboard", 0.4, "000000"},
    {"scoreboard", 2.5, "000002"},
    {"scoreboard", 1234.0, "001234"},
    {"scoreboard", 1234567.0, "1234567"},
    {"scoreboard", 999999999.4, "999999999"},
    {"scoreboard", 999999999.5, "1B"},
    {"scoreboard", 1.5e9, "1.5B"},
    {"popup", 0.4, "0"},
    {"popup", 1234.5, "1234"},
    {"popup", 9999999.4, "9999999"},
    {"popup", 1e7, "10M"},
    {"popup", 12345678.0, "12.3M"},
    {"signed", 0.0, "0"},
    {"signed", 0.000001, "0"},
    {"signed", 1234.0, "+1.23K"},
    {"signed", -0.4, "-0.4"},
    {"scientific", 1234.0, "1.23e3"},
    {"scientific", 999600.0, "1e6"},
    {"scientific", -1234.0, "-1.23e3"},
    {"scientific", 1e300, "1e300"},
    {"scientific", 123456789.0, "1.2346e8", 5},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EdgeTable, ScoreValueFormat, ::testing::ValuesIn(EDGE_TABLE));

// Beyond the table: the digit counts and the places where exponent and tier change hands.
// clang-format off
const FormatCase DIGITS_AND_BOUNDARIES[] = {
    {"scientific", 0.00123, "1.23e-3"},
    {"scientific", 1e6, "1e6"},
    {"scientific", NaN, "0"},
    {"scientific", 1234.0, "1e3", 1},
    {"compact", 1234.0, "1.234K", 4},
    {"compact", 1e6, "1M"},
    {"compact", 999999.0, "1M"},
    {"compact", 1e9, "1B"},
    {"scoreboard", 42.0, "42", 0},
    {"scoreboard", 42.0, "00042", 5},
    {"scoreboard", NaN, "000000"},
    {"popup", -1234.0, "-1234"},
    {"popup", -12345678.0, "-12.3M"},
    {"signed", -1234567.0, "-1.23M"},
    {"signed", 1234.0, "+1.234K", 4},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(DigitsAndBoundaries, ScoreValueFormat, ::testing::ValuesIn(DIGITS_AND_BOUNDARIES));

TEST(ScoreValue, FiniteClampsToTheLargestMagnitudeAndZeroesNaN) {
    EXPECT_EQ(game::ScoreValue::finite(1e301), 1e300);
    EXPECT_EQ(game::ScoreValue::finite(-INF), -1e300);
    EXPECT_EQ(game::ScoreValue::finite(INF), 1e300);
    // NaN is unequal even to itself, so this check passes only when a real zero comes back.
    EXPECT_EQ(game::ScoreValue::finite(NaN), 0.0);
    EXPECT_EQ(game::ScoreValue::finite(-12.5), -12.5);
    // The limit itself passes through unchanged; 1e301 above is the first input here that gets
    // cut.
    EXPECT_EQ(game::ScoreValue::finite(1e300), 1e300);
}

TEST(ScoreValue, DecimalExponentKeepsTheNaturalLogQuotientQuirk) {
    // In double arithmetic ln 1000 / ln 10 lands just below 3, and rounding down gives 2. The same
    // happens for 1e6 and 1e36, while 1e4 yields its true exponent.
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1000.0), 2);
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1e6), 5);
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1e36), 35);
    EXPECT_EQ(game::ScoreValue::decimal_exponent(1e4), 4);
    // The quotient is about -0.3 and is rounded down to -1; cutting toward zero would give 0.
    EXPECT_EQ(game::ScoreValue::decimal_exponent(0.5), -1);
}

TEST(ScoreValue, FixedTextSendsExactTiesToTheEvenNeighbour) {
    EXPECT_EQ(game::ScoreValue::fixed_text(0.5, 0), "0");
    EXPECT_EQ(game::ScoreValue::fixed_text(1.5, 0), "2");
    EXPECT_EQ(game::ScoreValue::fixed_text(2.5, 0), "2");
    EXPECT_EQ(game::ScoreValue::fixed_text(1.25, 1), "1.2");
    EXPECT_EQ(game::ScoreValue::fixed_text(-3.75, 1), "-3.8");
    // Trailing zeros stay here, unlike in the compact texts, where 1000000 becomes "1M".
    EXPECT_EQ(game::ScoreValue::fixed_text(12.0, 2), "12.00");
}

}  // namespace

namespace {

TEST(ScoreValue, FromVariantTakesOnlyNumbers) {
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant()), 0.0);
    // Text is not parsed, even when it spells a number, and true does not count as 1. Both fall
    // back to zero.
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant("1234")), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(true)), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(eng::Array())), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(eng::Dictionary{{"score", 5}})), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(7)), 7.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(-2.5)), -2.5);
    // Numeric variants obey the same limits as finite: NaN becomes 0, and oversized values stop at
    // 1e300 with their sign kept.
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(std::numeric_limits<double>::quiet_NaN())), 0.0);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(1e301)), 1e300);
    EXPECT_EQ(game::ScoreValue::from_variant(eng::Variant(-std::numeric_limits<double>::infinity())), -1e300);
}

}  // namespace
