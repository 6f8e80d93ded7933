#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/line_breaker.h"
#include "engine/ui/rich_text_layout.h"
#include "engine/ui/rich_text_span.h"
#include "engine/ui/widget.h"

namespace eng {

/// A label that shows the game's bracket markup (see RichTextMarkup): colours, bold, centred
/// lines, outlines, animated rainbow text, literal brackets. It wraps by words by default
/// (ANY_CHAR for Chinese and narrow cards) and, with fit content, its minimum height is the
/// height of its laid-out text, so containers grow it to show every line.
class RichText : public Widget {
public:
    explicit RichText(std::string name = "RichText");

    /// Parses `markup` now; unknown tags show as text.
    void set_text(std::string markup);
    const std::string& get_text() const { return _markup; }
    /// The shown text without tags.
    std::string get_parsed_text() const;

    /// One of the five font sizes (-1 uses the theme default size).
    void set_font_size(FontVariant variant, int size);
    int get_font_size(FontVariant variant) const;
    /// Gives all five variants the same size.
    void set_all_font_sizes(int size);

    void set_wrap_mode(WrapMode mode);
    WrapMode get_wrap_mode() const { return _wrap; }
    /// When > 0, a word too wide for the line shrinks the fonts (not below this size) rather
    /// than being cut between letters. 0 (the default) cuts it.
    void set_min_font_size(int size);
    int get_min_font_size() const { return _min_font_size; }
    /// With a min font size and without fit content: text taller than the label (or, without
    /// wrapping, wider) shrinks, not below the min size, instead of being clipped. For fixed
    /// boxes such as a card's text area.
    void set_shrink_to_fit(bool shrink);
    bool is_shrink_to_fit() const { return _shrink_to_fit; }
    /// Minimum height follows the text (and, without wrapping, minimum width too).
    void set_fit_content(bool fit);
    bool is_fit_content() const { return _fit_content; }
    void set_default_color(Color color);
    Color get_default_color() const;
    void set_outline_size(int size);
    void set_outline_color(Color color);
    void set_horizontal_alignment(HorizontalAlignment alignment);

    int get_line_count() const;
    float get_content_height() const;
    const RichTextLayout& get_layout() const;
    const std::vector<RichTextSpan>& get_spans() const { return _spans; }

    Vector2 get_content_min_size() const override;
    void draw(DrawList& list) override;
    /// Advances the rainbow animation.
    void update(double delta) override;

protected:
    void on_resized() override;
    void on_theme_changed() override;

private:
    void changed();
    void ensure_layout() const;

    std::string _markup;
    std::vector<RichTextSpan> _spans;
    std::array<int, FONT_VARIANT_COUNT> _font_sizes{-1, -1, -1, -1, -1};
    WrapMode _wrap = WrapMode::WORD;
    int _min_font_size = 0;
    bool _shrink_to_fit = false;
    bool _fit_content = false;
    bool _has_default_color = false;
    Color _default_color;
    int _outline_size = -1;
    bool _has_outline_color = false;
    Color _outline_color;
    HorizontalAlignment _h_align = HorizontalAlignment::LEFT;
    double _time = 0.0;

    mutable RichTextLayout _layout;
    mutable bool _dirty = true;
    mutable double _layout_width = -1.0;
    mutable double _layout_height = -1.0;
};

}  // namespace eng
