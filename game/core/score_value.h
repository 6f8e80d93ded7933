#pragma once

#include <string>

#include "engine/core/variant.h"

namespace game {

/// The one clamp and the five display formats of scores, targets and cash.
///
/// Scores are plain doubles everywhere; growth rules can push them very high, so every sum that
/// feeds the round score, every settlement result and every target goes through `finite`, and
/// every score the player sees is written by one of the formats here. Stateless: never
/// instantiated.
class ScoreValue {
public:
    /// The largest magnitude a score or a cash amount may reach.
    static constexpr double MAX_VALUE = 1e300;
    static constexpr int COMPACT_SUFFIX_COUNT = 12;
    /// Tier t stands for a factor of 1000^t.
    static constexpr const char* COMPACT_SUFFIXES[COMPACT_SUFFIX_COUNT] = {
        "", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc"};

    ScoreValue() = delete;

    /// NaN gives 0; the infinities and anything beyond give +/-MAX_VALUE.
    static double finite(double value);
    /// Loosely typed values (save files, dictionaries): an integer or real gives `finite` of it;
    /// null, text (even digits), bools and containers give 0.0.
    static double from_variant(const eng::Variant& value);

    /// The board's read-outs: zero-padded digits up to 1e9, compact above.
    static std::string format_scoreboard(double value, int minimum_digits = 6);
    /// "1.23K", "12.3M" ... "1000Dc", scientific beyond the last suffix.
    static std::string format_compact(double value, int significant_digits = 3);
    /// Floating score texts: every digit below 1e7, compact above. The caller writes the sign.
    static std::string format_score_popup(double value);
    /// "+1.23K" / "-0.4"; near zero is "0".
    static std::string format_signed_compact(double value, int significant_digits = 3);
    /// "1.23e3", "1.23e-3", "1e300".
    static std::string format_scientific(double value, int significant_digits = 3);

    /// floor(ln x / ln 10) for x > 0. Deliberately not log10: the texts depend on its quirk of
    /// coming out one low at some exact powers of ten (1000 gives 2).
    static int decimal_exponent(double x);
    /// Plain positional text with exactly `decimals` digits after the point, ties to even.
    static std::string fixed_text(double value, int decimals);

private:
    static std::string _format_significant(double value, int significant_digits);
    static double _snap(double value, int decimals);
};

}  // namespace game
