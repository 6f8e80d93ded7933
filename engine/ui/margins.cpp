/*
 * Gives its layout children one shared inner rect, so they overlap rather than stack.
 */
#include "engine/ui/margins.h"

#include <algorithm>

namespace eng {

void Margins::set_margin(Side side, double margin) {
    _margins[static_cast<int>(side)] = margin;
    notify_min_size_changed();
    request_layout();
}

void Margins::set_margin_all(double margin) {
    std::fill(std::begin(_margins), std::end(_margins), margin);
    notify_min_size_changed();
    request_layout();
}

// Width and height are maximised separately: children of 50x10 and 20x40 with margins of 5 ask for
// 60x50.
Vector2 Margins::get_content_min_size() const {
    Vector2 largest;
    for (const Widget* child : layout_children()) {
        const Vector2 min = child->get_required_min_size();
        largest = Vector2(std::max(largest.x, min.x), std::max(largest.y, min.y));
    }
    return largest + Vector2(_margins[0] + _margins[2], _margins[1] + _margins[3]);
}

void Margins::sort_children() {
    const Vector2 size = get_size();
    // Margins larger than the widget give an empty rect, not a negative one: width 30 with 20 on
    // both sides yields 0.
    const Rect inner(_margins[0], _margins[1], std::max(0.0, size.x - _margins[0] - _margins[2]),
                     std::max(0.0, size.y - _margins[1] - _margins[3]));
    for (Widget* child : layout_children()) {
        fit_child_in_rect(*child, inner);
    }
}

}  // namespace eng
