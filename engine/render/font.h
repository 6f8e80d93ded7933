#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/glyph_atlas.h"
#include "engine/render/text_run.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontFace;

/// One face at one pixel size (regular or bold), Latin and Chinese alike: a glyph the face lacks
/// is measured and drawn from its fallback face, opened on the first such glyph. Made and owned by
/// `FontLibrary`; callers keep plain pointers, valid until the library shuts down. Metrics and
/// measuring need no GPU (they come from the font file), so headless runs lay out text exactly as
/// a window does; glyph images are rasterised into the shared `GlyphAtlas` on first draw.
/// Kerning is off so that a run's width is the sum of its advances, which the line breaker and
/// rich text rely on. Every size drawn from one font file shares one `FontFace`. Main thread only.
class Font {
public:
    /// The face that draws the glyphs the first one lacks, and whether it emboldens them itself.
    struct Fallback {
        FontFace* face = nullptr;
        bool synthetic_bold = false;
    };

    /// `face` at `size` px; `is_valid()` is false when the face is null or did not open. Not owned.
    /// `fallback`, asked once at the first glyph `face` lacks, may open a face or give none.
    /// `ideographs_em_wide`: the fallback draws every ideograph of the original unified block
    /// one em wide (the CJK collection, unemboldened), so a text only measured never opens it.
    Font(FontFace* face, int size, bool bold, bool synthetic_bold, uint32_t serial, GlyphAtlas* atlas,
         std::function<Fallback()> fallback = {}, bool ideographs_em_wide = false);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool is_valid() const { return _face != nullptr; }
    /// Where this font's glyph images go.
    const GlyphAtlas* atlas() const { return _atlas; }
    int size() const { return _size; }
    bool bold() const { return _bold; }

    /// Pixels from the baseline up to the top of the tallest glyph.
    float ascent() const { return _ascent; }
    /// Pixels from the baseline down (positive).
    float descent() const { return _descent; }
    /// Distance between the baselines of two lines.
    float line_height() const { return _line_height; }

    /// Horizontal pen advance of one code point in pixels; control characters advance 0.
    float advance(char32_t codepoint) const;
    bool has_glyph(char32_t codepoint) const;
    /// Width in pixels of `text` (UTF-8) drawn on one line; newlines advance nothing.
    float measure(std::string_view text) const;
    /// Positions the glyphs of `text` on one line in `color`; newlines and other control characters
    /// are skipped.
    TextRun shape(std::string_view text, Color color = Color()) const;
    /// The glyph's image with an outline of `outline` px (0 for the plain glyph), rasterised on
    /// first use. Null only when the font is invalid.
    const AtlasGlyph* glyph(char32_t codepoint, int outline);

private:
    /// The shared face set to this font's size and style with `outline`; null when invalid.
    TTF_Font* face_for_outline(int outline) const;
    /// The face that draws `codepoint` with `outline`, and its ascent at this size: the fallback
    /// where the first face lacks the glyph and the fallback has it.
    TTF_Font* face_for(char32_t codepoint, int outline, float& ascent) const;

    int _size;
    bool _bold;
    bool _synthetic_bold;
    uint32_t _serial;
    GlyphAtlas* _atlas;
    FontFace* _face = nullptr;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _line_height = 0.0f;
    mutable std::unordered_map<char32_t, float> _advances;
    mutable std::function<Fallback()> _open_fallback;
    mutable Fallback _fallback;
    mutable float _fallback_ascent = 0.0f;
    bool _ideographs_em_wide = false;
};

}  // namespace eng
