#pragma once

#include <optional>
#include <string>

#include "engine/render/line_breaker.h"
#include "engine/ui/rich_text_layout.h"
#include "engine/ui/text_alignment.h"
#include "engine/ui/widget.h"

namespace eng {

/// One style of plain text: size, colour, outline, alignment, optional wrapping and clipping.
/// Without wrapping its minimum size is its text's size (width 0 when it clips); with wrapping
/// it is as tall as the text laid out at its current width. Defaults come from the theme.
class Label : public Widget {
public:
    explicit Label(std::string name = "Label", std::string text = "");

    void set_text(std::string text);
    const std::string& get_text() const { return _text; }
    /// Pixels; -1 uses the theme's default size.
    void set_font_size(int size);
    int get_font_size() const;
    void set_bold(bool bold);
    void set_font_color(Color color);
    Color get_font_color() const;
    void set_outline_size(int size);
    void set_outline_color(Color color);
    void set_horizontal_alignment(HorizontalAlignment alignment);
    void set_vertical_alignment(VerticalAlignment alignment);
    /// NONE keeps each paragraph on one line.
    void set_autowrap_mode(WrapMode mode);
    WrapMode get_autowrap_mode() const { return _wrap; }
    /// Cuts text that does not fit instead of growing the minimum width.
    void set_clip_text(bool clip);
    /// When > 0, text that does not fit shrinks, not below this size: without wrapping a line
    /// wider than the label, with wrapping a word wider than the line. A shrinking label without
    /// wrapping asks for no width of its own (whoever places it gives it its box) and for the
    /// height of a line at its full size, so its box does not change as it shrinks.
    void set_min_font_size(int size);
    int get_min_font_size() const { return _min_font_size; }

    int get_line_count() const;
    float get_content_height() const;
    /// The laid-out text, for tests and custom drawing.
    const RichTextLayout& get_layout() const;
    /// Where the block of lines starts below the label's top, by its vertical alignment.
    double get_text_top() const;

    Vector2 get_content_min_size() const override;
    void draw(DrawList& list) override;

protected:
    void on_resized() override;
    void on_theme_changed() override;

private:
    void changed();
    void ensure_layout() const;

    std::string _text;
    int _font_size = -1;
    bool _bold = false;
    std::optional<Color> _font_color;
    int _outline_size = -1;
    std::optional<Color> _outline_color;
    HorizontalAlignment _h_align = HorizontalAlignment::LEFT;
    VerticalAlignment _v_align = VerticalAlignment::TOP;
    WrapMode _wrap = WrapMode::NONE;
    bool _clip_text = false;
    int _min_font_size = 0;

    mutable RichTextLayout _layout;
    mutable bool _dirty = true;
    mutable double _layout_width = -1.0;
};

}  // namespace eng
