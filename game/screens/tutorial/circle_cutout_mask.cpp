/*
 * Dims a widget around a circular hole with rows of rectangles that `slices` computes and `draw`
 * fills. The rectangles never overlap one another, so the translucent colour is not laid down
 * twice.
 */
#include "game/screens/tutorial/circle_cutout_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace game {

CircleCutoutMask::CircleCutoutMask() : eng::Widget("Mask") {
    set_pointer_filter(eng::PointerFilter::IGNORE);
}

std::vector<eng::Rect> CircleCutoutMask::slices() const {
    std::vector<eng::Rect> rects;
    const eng::Vector2 size = get_size();
    for (double top = 0.0; top < size.y; top += SLICE_HEIGHT) {
        // The last row is cut short so it ends at the widget's bottom edge.
        const double height = std::min(SLICE_HEIGHT, size.y - top);
        const double dy = top + height * 0.5 - center.y;
        if (std::abs(dy) >= radius) {
            rects.emplace_back(0.0, top, size.x, height);
            continue;
        }
        // Half the hole's width at the row's middle: with radius 140 and `dy` 84 it is 112.
        const double h = std::sqrt(radius * radius - dy * dy);
        if (center.x - h > 0.0) {
            rects.emplace_back(0.0, top, center.x - h, height);
        }
        if (center.x + h < size.x) {
            rects.emplace_back(center.x + h, top, size.x - (center.x + h), height);
        }
    }
    return rects;
}

void CircleCutoutMask::draw(eng::DrawList& list) {
    for (const eng::Rect& rect : slices()) {
        list.draw_rect(rect, color);
    }
}

}  // namespace game
