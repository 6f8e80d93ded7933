/*
 * Parses markup into spans when the text is set, then lays the spans out on demand and draws them.
 * Setters go through changed(), which marks the cached layout dirty; measuring and drawing go
 * through get_layout(), which rebuilds it when it is dirty, when the width differs or, for
 * shrinking text, when the height does. Rainbow text is animated by update(), which recolours the
 * cached layout without rebuilding it.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/ui/rich_text_markup.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/theme.h"

namespace eng {

RichText::RichText(std::string name) : Widget(std::move(name)) {
    set_pointer_filter(PointerFilter::IGNORE);
}

void RichText::changed() {
    _dirty = true;
    request_redraw();
    notify_min_size_changed();
}

void RichText::set_text(std::string markup) {
    // Unchanged markup is skipped only if it has already produced spans; otherwise it is parsed
    // again.
    if (markup == _markup && !_spans.empty()) {
        return;
    }
    _markup = std::move(markup);
    _spans = RichTextMarkup::parse(_markup);
    changed();
}

std::string RichText::get_parsed_text() const {
    std::string text;
    for (const RichTextSpan& span : _spans) {
        text += span.text;
    }
    return text;
}

void RichText::set_font_size(FontVariant variant, int size) {
    _font_sizes[static_cast<size_t>(variant)] = size;
    changed();
}

int RichText::get_font_size(FontVariant variant) const {
    const int size = _font_sizes[static_cast<size_t>(variant)];
    // Resolved on each call and not stored, so a variant without its own size follows a change of
    // theme.
    return size > 0 ? size : get_theme().default_font_size;
}

void RichText::set_all_font_sizes(int size) {
    _font_sizes.fill(size);
    changed();
}

void RichText::set_wrap_mode(WrapMode mode) {
    _wrap = mode;
    changed();
}

void RichText::set_min_font_size(int size) {
    _min_font_size = size;
    changed();
}

void RichText::set_shrink_to_fit(bool shrink) {
    _shrink_to_fit = shrink;
    changed();
}

void RichText::set_fit_content(bool fit) {
    _fit_content = fit;
    changed();
}

void RichText::set_default_color(Color color) {
    _has_default_color = true;
    _default_color = color;
    changed();
}

Color RichText::get_default_color() const {
    return _has_default_color ? _default_color : get_theme().font_color;
}

void RichText::set_outline_size(int size) {
    _outline_size = size;
    changed();
}

void RichText::set_outline_color(Color color) {
    _has_outline_color = true;
    _outline_color = color;
    changed();
}

void RichText::set_horizontal_alignment(HorizontalAlignment alignment) {
    _h_align = alignment;
    changed();
}

void RichText::ensure_layout() const {
    const double width = get_size().x;
    // Fitting the content makes the box follow the text, so shrinking the text to the box is
    // switched off in that case.
    const bool shrinks = _shrink_to_fit && !_fit_content && _min_font_size > 0;
    // -1 marks the height as irrelevant, so a change of height alone does not rebuild text that
    // does not shrink.
    const double height = shrinks ? get_size().y : -1.0;
    if (!_dirty && width == _layout_width && height == _layout_height) {
        return;
    }
    const Theme& theme = get_theme();
    RichTextLayout::Params params;
    params.max_width = _wrap != WrapMode::NONE ? static_cast<float>(width) : 0.0f;
    params.wrap = _wrap;
    params.min_font_size = _min_font_size;
    if (shrinks) {
        params.fit_height = static_cast<float>(std::max(0.0, height));
        // Wrapped text already gets the width as max_width, so only unwrapped text needs a width
        // to fit into.
        if (_wrap == WrapMode::NONE) {
            params.fit_width = static_cast<float>(std::max(0.0, width));
        }
    }
    for (size_t i = 0; i < params.font_sizes.size(); ++i) {
        params.font_sizes[i] = get_font_size(static_cast<FontVariant>(i));
    }
    params.default_color = get_default_color();
    params.outline_size = _outline_size >= 0 ? _outline_size : theme.font_outline_size;
    params.outline_color = _has_outline_color ? _outline_color : theme.font_outline_color;
    params.align = _h_align;
    _layout.build(_spans, params, theme.text_metrics());
    // Centred lines need the label's width even when it does not wrap.
    if (_wrap == WrapMode::NONE && width > 0.0) {
        // Wrapping stays off; the second build only adds the line width to align within, and any
        // fit limits set above still apply.
        params.max_width = static_cast<float>(width);
        _layout.build(_spans, params, theme.text_metrics());
    }
    // A rebuilt layout needs the current phase put back, so the animation carries on from _time
    // without waiting for the next update().
    if (_layout.has_rainbow()) {
        _layout.update_rainbow(_time);
    }
    _layout_width = width;
    _layout_height = height;
    _dirty = false;
}

const RichTextLayout& RichText::get_layout() const {
    ensure_layout();
    return _layout;
}

int RichText::get_line_count() const {
    return get_layout().line_count();
}

float RichText::get_content_height() const {
    return get_layout().content_height();
}

Vector2 RichText::get_content_min_size() const {
    // Without fit content the label asks for no space, and whoever places it decides its size.
    if (!_fit_content) {
        return {};
    }
    const RichTextLayout& layout = get_layout();
    const double width = _wrap == WrapMode::NONE ? std::ceil(layout.content_width()) : 0.0;
    return {width, std::ceil(layout.content_height())};
}

void RichText::on_theme_changed() {
    _dirty = true;
    Widget::on_theme_changed();
}

void RichText::on_resized() {
    // No new minimum size is announced for a change of height, because the minimum never depends
    // on it: shrinking is off while the content is fitted.
    if (_shrink_to_fit && get_size().y != _layout_height) {
        _dirty = true;
    }
    if (get_size().x != _layout_width) {
        _dirty = true;
        // A different width can wrap the text into more or fewer lines, which changes the fitted
        // height.
        if (_fit_content) {
            notify_min_size_changed();
        }
    }
}

void RichText::update(double delta) {
    // Works on the cached layout even if it is stale, since ensure_layout() applies _time again
    // after a rebuild. Text without rainbow neither advances the clock nor asks for redraws.
    if (_layout.has_rainbow()) {
        _time += delta;
        _layout.update_rainbow(_time);
        request_redraw();
    }
}

void RichText::draw(DrawList& list) {
    const RichTextLayout& layout = get_layout();
    // Catches text that is still too tall, for instance when shrinking has stopped at the minimum
    // font size. The push and the pop below test the same flag, so they stay paired.
    const bool clip = !_fit_content && layout.content_height() > get_size().y;
    if (clip) {
        list.push_clip(Rect(Vector2(), get_size()));
    }
    layout.draw(list, Vector2());
    if (clip) {
        list.pop_clip();
    }
}

}  // namespace eng
