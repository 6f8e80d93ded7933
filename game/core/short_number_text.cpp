/*
 * Tries the value as a whole number first, and only otherwise as two decimals with the spare zeros
 * trimmed.
 */
#include "game/core/short_number_text.h"

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"
#include "game/core/score_value.h"

namespace game {

std::string ShortNumberText::format_number(double value) {
    value = ScoreValue::finite(value);
    const double whole = eng::round_half_away(value);
    if (eng::is_equal_approx(value, whole)) {
        // Through an integer where one fits, so that -0.000001 reads "0" and not "-0".
        if (std::fabs(whole) < 9.0e18) {
            return std::to_string(static_cast<int64_t>(whole));
        }
        return ScoreValue::fixed_text(whole, 0);
    }
    std::string text = ScoreValue::fixed_text(value, 2);
    // The decimal point ends this loop, so zeros before it stay: 100.004 becomes "100.00", then
    // "100.", then "100".
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace game
