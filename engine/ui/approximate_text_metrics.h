#pragma once

#include "engine/ui/text_metrics.h"

namespace eng {

/// Measures without any font: Latin glyphs a little over half the size wide, Chinese a full
/// size. Used by the default theme until the app installs real font metrics, so headless logic
/// runs still get plausible layout.
class ApproximateTextMetrics : public TextMetrics {
public:
    Font* font(int, bool) override { return nullptr; }
    float advance(int size, bool bold, char32_t codepoint) override {
        if (codepoint < 0x20) {
            return 0.0f;
        }
        const float base = codepoint >= 0x2E80 ? static_cast<float>(size) : size * 0.55f;
        return bold ? base * 1.05f : base;
    }
    float ascent(int size, bool) override { return size * 0.88f; }
    float line_height(int size, bool) override { return size * 1.45f; }
};

}  // namespace eng
