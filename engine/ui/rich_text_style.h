#pragma once

#include "engine/core/math.h"

namespace eng {

/// Which of a rich label's five font sizes a span uses.
enum class FontVariant { NORMAL = 0, BOLD, ITALICS, BOLD_ITALICS, MONO };
inline constexpr int FONT_VARIANT_COUNT = 5;

/// The look of one stretch of rich text, as the markup tags open and close around it. A value
/// record; colours that are not set fall back to the label's defaults at layout time.
struct RichTextStyle {
    bool has_color = false;
    Color color;
    bool bold = false;
    bool italics = false;
    bool mono = false;
    bool center = false;
    /// -1: the label's own outline size.
    int outline_size = -1;
    bool has_outline_color = false;
    Color outline_color;
    bool rainbow = false;
    float rainbow_freq = 1.0f;
    float rainbow_sat = 0.8f;
    float rainbow_val = 0.8f;

    FontVariant variant() const {
        if (mono) {
            return FontVariant::MONO;
        }
        if (bold && italics) {
            return FontVariant::BOLD_ITALICS;
        }
        if (bold) {
            return FontVariant::BOLD;
        }
        return italics ? FontVariant::ITALICS : FontVariant::NORMAL;
    }
    bool operator==(const RichTextStyle&) const = default;
};

}  // namespace eng
