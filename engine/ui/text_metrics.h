#pragma once

namespace eng {

class Font;

/// What text layout needs to know about fonts: per size and weight, the font to draw with and
/// its measurements. The game uses FontLibraryMetrics; tests use a fixed-advance fake, so layout
/// is tested without font files or a GPU. Implementations are owned by whoever sets up the
/// theme and outlive the labels that use them.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// The font to draw runs with; may be null (measuring-only fakes).
    virtual Font* font(int size, bool bold) = 0;
    virtual float advance(int size, bool bold, char32_t codepoint) = 0;
    /// Pixels above the baseline.
    virtual float ascent(int size, bool bold) = 0;
    /// Baseline-to-baseline distance.
    virtual float line_height(int size, bool bold) = 0;
};

}  // namespace eng
