/*
 * Draws a filled rectangle in local space and reports it in global space, where the node's scale
 * stretches the size.
 */
#include "game/board/layout/board_rect.h"

#include "engine/render/draw_list.h"

namespace game {

eng::Rect BoardRect::get_global_rect() const {
    const eng::Transform t = get_global_transform();
    const eng::Vector2 scale = t.get_scale();
    return eng::Rect(t.origin, {size.x * scale.x, size.y * scale.y});
}

void BoardRect::draw(eng::DrawList& list) {
    list.draw_rect(eng::Rect({}, size), color);
}

}  // namespace game
