/*
 * Converts Color to and from HTML hex text and builds it from hue, saturation and value. Parsing
 * checks everything before it computes a channel, so a caller gets either a complete colour or its
 * fallback, and writing clamps each channel first.
 */
#include "engine/core/math.h"

#include <cstdio>
#include <cstring>

namespace eng {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::from_html(const char* text, Color fallback) {
    if (text == nullptr) {
        return fallback;
    }
    if (*text == '#') {
        ++text;
    }
    const size_t len = std::strlen(text);
    int digits[8] = {0};
    // Rejecting other lengths first keeps the loop inside digits[8]; empty text and a lone "#" end
    // here too.
    if (len != 3 && len != 6 && len != 8) {
        return fallback;
    }
    for (size_t i = 0; i < len; ++i) {
        digits[i] = hex_digit(text[i]);
        if (digits[i] < 0) {
            return fallback;
        }
    }
    if (len == 3) {
        // Times 17 doubles a hex digit: 8 becomes 136, which is 0x88, and f becomes 255.
        return Color(digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1.0f);
    }
    auto byte = [&](int i) { return static_cast<uint8_t>(digits[i * 2] * 16 + digits[i * 2 + 1]); };
    return from_rgba8(byte(0), byte(1), byte(2), len == 8 ? byte(3) : 255);
}

Color Color::from_html(const char* text) {
    return from_html(text, Color());
}

Color Color::from_hsv(float h, float s, float v, float a) {
    // Wraps the hue, where 1.0 is a full turn: -0.25 becomes 0.75.
    h = h - std::floor(h);
    const float i = std::floor(h * 6.0f);
    const float f = h * 6.0f - i;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - f * s);
    const float t = v * (1.0f - (1.0f - f) * s);
    // A tiny negative hue can round up to 1.0 and give sector 6; the modulo sends it back to 0.
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

void Color::to_html(char out[10], bool with_alpha) const {
    auto to_byte = [](float c) {
        // Tints above 1 would otherwise need more than two digits and overrun the format.
        const float clamped = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
        return static_cast<unsigned>(std::lround(clamped * 255.0f));
    };
    if (with_alpha) {
        std::snprintf(out, 10, "#%02x%02x%02x%02x", to_byte(r), to_byte(g), to_byte(b), to_byte(a));
    } else {
        std::snprintf(out, 10, "#%02x%02x%02x", to_byte(r), to_byte(g), to_byte(b));
    }
}

}  // namespace eng
