#include "game/board/layout/board_rect.h"

#include "engine/render/draw_list.h"

namespace game {

eng::Rect2 BoardRect::get_global_rect() const {
    const eng::Transform2D t = get_global_transform();
    const eng::Vector2 scale = t.get_scale();
    return eng::Rect2(t.origin, {size.x * scale.x, size.y * scale.y});
}

void BoardRect::draw(eng::DrawList& list) {
    list.draw_rect(eng::Rect2({}, size), color);
}

}  // namespace game
