/*
 * Reports the largest child width and height as its minimum, and centres each child on its own, so
 * several children overlap.
 */
#include "engine/ui/centered.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vector2 Centered::get_content_min_size() const {
    Vector2 largest;
    for (const Widget* child : layout_children()) {
        const Vector2 min = child->get_required_min_size();
        largest = Vector2(std::max(largest.x, min.x), std::max(largest.y, min.y));
    }
    return largest;
}

void Centered::sort_children() {
    const Vector2 size = get_size();
    for (Widget* child : layout_children()) {
        const Vector2 min = child->get_required_min_size();
        // Rounds down to whole pixels; a child of 61 in a width of 50 starts at -6 and overhangs
        // both sides.
        place_child(*child, Rect(std::floor((size.x - min.x) * 0.5), std::floor((size.y - min.y) * 0.5),
                                 min.x, min.y));
    }
}

}  // namespace eng
