/*
 * Draws a style behind its children and fits them all into that style's content rect. Measuring,
 * placing and drawing share get_style(), so they agree on which style applies.
 */
#include "engine/ui/panel.h"

#include <algorithm>

#include "engine/ui/theme.h"

namespace eng {

void Panel::set_style(const BoxStyle& style) {
    _style = style;
    // A style carries content margins as well as a look, so size, placement and drawing all need
    // refreshing.
    notify_min_size_changed();
    request_layout();
    request_redraw();
}

void Panel::clear_style() {
    _style.reset();
    notify_min_size_changed();
    request_layout();
    request_redraw();
}

// The reference may point into _style, so do not hold it across clear_style().
const BoxStyle& Panel::get_style() const {
    return _style ? *_style : get_theme().panel;
}

Vector2 Panel::get_content_min_size() const {
    Vector2 largest;
    for (const Widget* child : layout_children()) {
        const Vector2 min = child->get_required_min_size();
        largest = Vector2(std::max(largest.x, min.x), std::max(largest.y, min.y));
    }
    return largest + get_style().get_content_min_size();
}

void Panel::sort_children() {
    const Rect inner = get_style().content_rect(Rect(Vector2(), get_size()));
    for (Widget* child : layout_children()) {
        fit_child_in_rect(*child, inner);
    }
}

void Panel::draw(DrawList& list) {
    get_style().draw(list, Rect(Vector2(), get_size()));
}

}  // namespace eng
