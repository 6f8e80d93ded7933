#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/line_breaker.h"
#include "engine/render/text_run.h"
#include "engine/ui/rich_text_span.h"
#include "engine/ui/text_alignment.h"

namespace eng {

class DrawList;
class TextMetrics;

/// One laid-out run: glyphs of one style on one line, its pen origin on the baseline relative
/// to the layout's top-left corner, and the rainbow settings when it is rainbow text.
struct RichTextPlacedRun {
    TextRun run;
    Vector2 origin;
    int line = 0;
    bool rainbow = false;
    float rainbow_freq = 0.0f;
    float rainbow_sat = 0.0f;
    float rainbow_val = 0.0f;
    /// Index of the run's first glyph among all rainbow glyphs, so the hue flows across runs.
    int rainbow_index = 0;
};

/// One line: its top, height and ink width, and its left edge after alignment.
struct RichTextLineBox {
    float top = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    float x = 0.0f;
};

/// Lays styled spans out into lines of positioned runs: word or any-character wrapping at a
/// width, per-line centring for [center] text, the five font sizes, outline defaults. Pure
/// computation over TextMetrics (no GPU); Label and RichText own one each and rebuild it when
/// their text, width or settings change.
class RichTextLayout {
public:
    /// Hue step from one rainbow glyph to the next; the hue turns `freq` times a second.
    static constexpr float RAINBOW_GLYPH_HUE_STEP = 0.04f;

    struct Params {
        /// Wrap width in pixels; <= 0 lays each paragraph on one line.
        float max_width = 0.0f;
        WrapMode wrap = WrapMode::WORD;
        /// Indexed by FontVariant.
        std::array<int, 5> font_sizes{20, 20, 20, 20, 20};
        Color default_color;
        int outline_size = 0;
        Color outline_color{0.0f, 0.0f, 0.0f, 1.0f};
        /// Lines outside [center]; [center] lines are always centred.
        HorizontalAlignment align = HorizontalAlignment::LEFT;
        float line_spacing = 0.0f;
        /// When > 0, text that does not fit shrinks every font size (by whole pixels, none below
        /// this) until it does: a word wider than the wrapped line (instead of being cut), a line
        /// wider than `fit_width`, lines taller together than `fit_height`. Text that fits at
        /// this size nowhere is laid out at this size and still cut or clipped.
        int min_font_size = 0;
        /// The box the text must fit when it may shrink; <= 0 leaves that side free. Without
        /// wrapping, `fit_width` is the width a line may take.
        float fit_width = 0.0f;
        float fit_height = 0.0f;
    };

    /// Replaces the layout. `metrics` is used only during the call.
    void build(const std::vector<RichTextSpan>& spans, const Params& params, TextMetrics& metrics);

    const std::vector<RichTextPlacedRun>& runs() const { return _runs; }
    const std::vector<RichTextLineBox>& lines() const { return _lines; }
    int line_count() const { return static_cast<int>(_lines.size()); }
    /// Total height of all lines: the height a fit-content label takes.
    float content_height() const { return _content_height; }
    /// Width of the widest line.
    float content_width() const { return _content_width; }
    /// The normal font size the text was laid out at: smaller than asked when the text was
    /// shrunk to fit (see Params::min_font_size).
    int font_size() const { return _font_size; }
    /// Some line ends inside a word (or number) that was wider than the whole line.
    bool has_cut_word() const { return _has_cut_word; }
    bool has_rainbow() const { return _has_rainbow; }
    /// Records every run with the layout's top-left corner at `offset` (local space).
    void draw(DrawList& list, Vector2 offset) const;
    /// Recolours rainbow glyphs for `time_seconds` (hue per glyph, turning over time).
    void update_rainbow(double time_seconds);

private:
    std::vector<RichTextPlacedRun> _runs;
    std::vector<RichTextLineBox> _lines;
    float _content_height = 0.0f;
    float _content_width = 0.0f;
    bool _has_rainbow = false;
    bool _has_cut_word = false;
    int _font_size = 0;
};

}  // namespace eng
