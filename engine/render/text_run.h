#pragma once

#include <vector>

#include "engine/core/math.h"

namespace eng {

class Font;

/// One glyph of a shaped run: its code point, its pen position from the run's origin, and an
/// optional colour of its own (rainbow text) that replaces the run colour for that glyph.
struct TextGlyph {
    char32_t codepoint = 0;
    float x = 0.0f;
    bool has_color = false;
    Color color;
};

/// A line of glyphs of one font, already positioned, ready for `DrawList::draw_text_run`.
/// Rich text builds one run per style span; `Font::shape` makes a plain one. The font is not
/// owned (the `FontLibrary` owns it and outlives every run).
struct TextRun {
    Font* font = nullptr;
    std::vector<TextGlyph> glyphs;
    float width = 0.0f;  // pen advance of the whole run
    Color color;
    int outline_size = 0;  // pixels; 0 draws no outline
    Color outline_color{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace eng
