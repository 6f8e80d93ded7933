/*
 * Lays out one span of plain text on demand and draws it. Most setters mark the cached layout
 * dirty through changed(); measuring and drawing then reach it through get_layout(), where
 * ensure_layout() rebuilds it only if it is dirty or a width it depends on has changed. The
 * minimum size is computed from that layout, so a resize that can alter the layout also has to
 * announce a new minimum size.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"

namespace eng {

Label::Label(std::string name, std::string text) : Widget(std::move(name)), _text(std::move(text)) {
    // Labels show; they do not take the pointer from what lies beneath.
    set_pointer_filter(PointerFilter::IGNORE);
}

void Label::changed() {
    _dirty = true;
    request_redraw();
    notify_min_size_changed();
}

void Label::set_text(std::string text) {
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    changed();
}

void Label::set_font_size(int size) {
    _font_size = size;
    changed();
}

int Label::get_font_size() const {
    return _font_size > 0 ? _font_size : get_theme().default_font_size;
}

void Label::set_bold(bool bold) {
    _bold = bold;
    changed();
}

void Label::set_font_color(Color color) {
    _font_color = color;
    changed();
}

Color Label::get_font_color() const {
    return _font_color ? *_font_color : get_theme().font_color;
}

void Label::set_outline_size(int size) {
    _outline_size = size;
    changed();
}

void Label::set_outline_color(Color color) {
    _outline_color = color;
    changed();
}

void Label::set_horizontal_alignment(HorizontalAlignment alignment) {
    _h_align = alignment;
    changed();
}

// Alignment here only moves the finished block in get_text_top(), so the cached layout and the
// minimum size stay valid.
void Label::set_vertical_alignment(VerticalAlignment alignment) {
    _v_align = alignment;
    request_redraw();
}

void Label::set_autowrap_mode(WrapMode mode) {
    _wrap = mode;
    changed();
}

void Label::set_clip_text(bool clip) {
    _clip_text = clip;
    set_clip_children(clip);
    changed();
}

void Label::set_min_font_size(int size) {
    _min_font_size = size;
    changed();
}

void Label::ensure_layout() const {
    const double width = get_size().x;
    // Left-aligned, unwrapped text that may not shrink comes out the same at any width, so a
    // resize alone does not rebuild it. on_resized() tests the same three conditions and must stay
    // in step.
    const bool width_matters =
        _wrap != WrapMode::NONE || _h_align != HorizontalAlignment::LEFT || _min_font_size > 0;
    if (!_dirty && (!width_matters || width == _layout_width)) {
        return;
    }
    const Theme& theme = get_theme();
    RichTextLayout::Params params;
    params.max_width = _wrap != WrapMode::NONE ? static_cast<float>(width) : 0.0f;
    params.wrap = _wrap;
    params.font_sizes.fill(get_font_size());
    params.default_color = get_font_color();
    params.outline_size = _outline_size >= 0 ? _outline_size : theme.font_outline_size;
    params.outline_color = _outline_color ? *_outline_color : theme.font_outline_color;
    params.align = _h_align;
    params.min_font_size = _min_font_size;
    // A label that has no width yet gets no fit width, so it is not fitted to a width of zero.
    if (_min_font_size > 0 && _wrap == WrapMode::NONE && width > 0.0) {
        params.fit_width = static_cast<float>(width);
    }
    RichTextSpan span{_text, RichTextStyle()};
    span.style.bold = _bold;
    _layout.build({span}, params, theme.text_metrics());
    // Alignment without wrapping is within the label's own width.
    if (_wrap == WrapMode::NONE && _h_align != HorizontalAlignment::LEFT && width > 0.0) {
        // The params are reused, so a fit width set above still applies to this second build; only
        // the line width is added.
        params.max_width = static_cast<float>(width);
        params.wrap = WrapMode::NONE;
        _layout.build({span}, params, theme.text_metrics());
    }
    _layout_width = width;
    _dirty = false;
}

const RichTextLayout& Label::get_layout() const {
    ensure_layout();
    return _layout;
}

int Label::get_line_count() const {
    return get_layout().line_count();
}

float Label::get_content_height() const {
    return get_layout().content_height();
}

Vector2 Label::get_content_min_size() const {
    const RichTextLayout& layout = get_layout();
    // No glyph at all (empty text, or only carriage returns) still takes one line.
    if (layout.lines().empty()) {
        // Returning here also guarantees that lines().front() below has a line to read.
        const Theme& theme = get_theme();
        return {0.0, theme.text_metrics().line_height(get_font_size(), _bold)};
    }
    const bool shrinks = _min_font_size > 0 && _wrap == WrapMode::NONE;
    if (shrinks) {
        const Theme& theme = get_theme();
        // The height comes from the full font size, not from the shrunken layout: two lines of 20
        // pixels ask for 40 even while the text is drawn smaller.
        const double line = theme.text_metrics().line_height(get_font_size(), _bold);
        return {0.0, std::ceil(line * static_cast<double>(layout.line_count()))};
    }
    // Rounding up keeps a fraction of a pixel from being lost: a content width of 41.2 asks for
    // 42.
    const double width = _wrap != WrapMode::NONE || _clip_text ? 0.0 : std::ceil(layout.content_width());
    // Clipped text without wrapping asks for its first line only, so further paragraphs do not
    // make the label taller.
    const double height = _clip_text && _wrap == WrapMode::NONE ? layout.lines().front().height
                                                                : std::ceil(layout.content_height());
    return {width, height};
}

void Label::on_theme_changed() {
    // The layout was built with the theme's metrics and defaults, so it is stale. It is marked
    // before the base class reacts, so that a measurement made from there rebuilds it.
    _dirty = true;
    Widget::on_theme_changed();
}

void Label::on_resized() {
    if (_wrap != WrapMode::NONE || _h_align != HorizontalAlignment::LEFT || _min_font_size > 0) {
        // A flag that is already set is kept, since an earlier change still needs a rebuild even
        // if the width matches the last layout.
        _dirty = _dirty || get_size().x != _layout_width;
        notify_min_size_changed();
    }
}

double Label::get_text_top() const {
    // Negative when the text is taller than the label: height 20 with 30 of text gives -10, so
    // centred text starts at -5 and bottom-aligned text at -10, running over the top.
    const double spare = get_size().y - get_layout().content_height();
    if (_v_align == VerticalAlignment::CENTER) {
        return std::floor(spare * 0.5);
    }
    return _v_align == VerticalAlignment::BOTTOM ? spare : 0.0;
}

void Label::draw(DrawList& list) {
    const RichTextLayout& layout = get_layout();
    const double y = get_text_top();
    if (_clip_text) {
        list.push_clip(Rect(Vector2(), get_size()));
    }
    layout.draw(list, Vector2(0.0, y));
    if (_clip_text) {
        list.pop_clip();
    }
}

}  // namespace eng
