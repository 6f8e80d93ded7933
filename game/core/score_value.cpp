#include "game/core/score_value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/joined_text.h"
#include "engine/core/math.h"

namespace game {

namespace {

constexpr double NEAR_ZERO = 0.00001;

bool is_near_zero(double value) {
    return std::fabs(value) < NEAR_ZERO;
}

void strip_trailing_zeros(std::string& text) {
    if (text.find('.') == std::string::npos) {
        return;
    }
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
}

std::string pad_left(std::string text, int minimum_digits) {
    if (minimum_digits > 0 && text.size() < static_cast<size_t>(minimum_digits)) {
        text.insert(0, static_cast<size_t>(minimum_digits) - text.size(), '0');
    }
    return text;
}

}  // namespace

double ScoreValue::finite(double value) {
    if (std::isnan(value)) {
        return 0.0;
    }
    return std::clamp(value, -MAX_VALUE, MAX_VALUE);
}

double ScoreValue::from_variant(const eng::Variant& value) {
    // Text is deliberately not parsed: a score written as a string in a save is damage, not data.
    if (value.is_int() || value.is_float()) {
        return finite(value.as_float());
    }
    return 0.0;
}

int ScoreValue::decimal_exponent(double x) {
    return static_cast<int>(std::floor(std::log(x) / std::log(10.0)));
}

std::string ScoreValue::fixed_text(double value, int decimals) {
    decimals = std::max(decimals, 0);
    // glibc's printf rounds the exact binary value and sends true ties to the even neighbour,
    // which is the rounding every score text is defined with.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0) {
        return "0";
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

double ScoreValue::_snap(double value, int decimals) {
    // Written as a division by 10^-d, not a multiplication by 10^d: the two differ in the last
    // bit for some inputs, and the texts were settled with this form.
    const double step = std::pow(10.0, -decimals);
    return std::floor(value / step + 0.5) * step;
}

std::string ScoreValue::_format_significant(double value, int significant_digits) {
    if (value <= 0.0) {
        return "0";
    }
    const int integer_digits = std::max(1, decimal_exponent(value) + 1);
    const int decimals = std::max(significant_digits - integer_digits, 0);
    std::string text = fixed_text(_snap(value, decimals), decimals);
    if (decimals > 0) {
        strip_trailing_zeros(text);
    }
    return text;
}

std::string ScoreValue::format_compact(double value, int significant_digits) {
    const double s = finite(value);
    if (is_near_zero(s)) {
        return "0";
    }
    const std::string prefix = s < 0.0 ? "-" : "";
    const double a = std::fabs(s);
    if (a < 1.0) {
        return prefix + _format_significant(a, significant_digits);
    }
    const int exponent = decimal_exponent(a);
    if (exponent < 3) {
        return prefix + fixed_text(a, 0);
    }
    int tier = exponent / 3;
    if (tier >= COMPACT_SUFFIX_COUNT) {
        return format_scientific(s, significant_digits);
    }
    double scaled = a / std::pow(1000.0, tier);
    // Promote so that 999,500 reads 1M rather than 1000K; the last suffix has nowhere to go.
    if (scaled >= 999.5 && tier + 1 < COMPACT_SUFFIX_COUNT) {
        tier += 1;
        scaled /= 1000.0;
    }
    return prefix + _format_significant(scaled, significant_digits) + COMPACT_SUFFIXES[tier];
}

std::string ScoreValue::format_scientific(double value, int significant_digits) {
    const double s = finite(value);
    if (is_near_zero(s)) {
        return "0";
    }
    const double a = std::fabs(s);
    int exponent = decimal_exponent(a);
    double mantissa = a / std::pow(10.0, exponent);
    const int decimals = std::max(significant_digits - 1, 0);
    // Also repairs the exponent that came out one low at an exact power of ten.
    if (_snap(mantissa, decimals) >= 10.0) {
        mantissa = 1.0;
        exponent += 1;
    }
    std::string text = s < 0.0 ? "-" : "";
    text += _format_significant(mantissa, significant_digits);
    text += 'e';
    text += std::to_string(exponent);
    return text;
}

std::string ScoreValue::format_scoreboard(double value, int minimum_digits) {
    const double s = finite(value);
    if (s <= 0.0) {
        return pad_left("0", minimum_digits);
    }
    if (s < 1000000000.0) {
        std::string text = fixed_text(s, 0);
        if (text.size() <= 9) {
            return pad_left(std::move(text), minimum_digits);
        }
    }
    return format_compact(eng::round_half_away(s), 3);
}

std::string ScoreValue::format_score_popup(double value) {
    const double s = finite(value);
    if (std::fabs(s) < 10000000.0) {
        return fixed_text(s, 0);
    }
    return format_compact(s, 3);
}

std::string ScoreValue::format_signed_compact(double value, int significant_digits) {
    const double s = finite(value);
    if (is_near_zero(s)) {
        return "0";
    }
    return eng::joined_text({s > 0.0 ? "+" : "-", format_compact(std::fabs(s), significant_digits)});
}

}  // namespace game
