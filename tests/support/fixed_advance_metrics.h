#pragma once

#include "engine/ui/text_metrics.h"

namespace test {

/// Text metrics with round numbers, so layout tests can state exact positions: every glyph
/// advances half the font size (bold two pixels more, Chinese a full size), ascent is 0.8 and
/// the line height 1.25 of the size. Draws with no font.
class FixedAdvanceMetrics : public eng::TextMetrics {
public:
    eng::Font* font(int, bool) override { return nullptr; }
    float advance(int size, bool bold, char32_t cp) override {
        if (cp < 0x20) {
            return 0.0f;
        }
        const float base = cp >= 0x2E80 ? static_cast<float>(size) : size * 0.5f;
        return bold ? base + 2.0f : base;
    }
    float ascent(int size, bool) override { return size * 0.8f; }
    float line_height(int size, bool) override { return size * 1.25f; }
};

}  // namespace test
