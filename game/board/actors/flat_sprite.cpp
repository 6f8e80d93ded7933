/*
 * Draws a texture centred on the node's origin, putting the sprite's own material into the draw
 * list for that single call.
 */
#include "game/board/actors/flat_sprite.h"

#include <algorithm>

#include "engine/render/draw_list.h"

namespace game {

double FlatSprite::longest_side() const {
    return texture ? static_cast<double>(std::max(texture->width(), texture->height())) : 0.0;
}

void FlatSprite::draw(eng::DrawList& list) {
    if (!texture) {
        if (fallback_radius > 0.0) {
            list.draw_circle({}, fallback_radius, fallback_color);
        }
        return;
    }
    const eng::Vector2 size = texture->size();
    const eng::MaterialRef saved = list.material();
    if (material) {
        list.set_material(material);
    }
    // A 64 by 32 texture starts at (-32, -16), so scaling keeps its centre on the node.
    list.draw_texture_rect(texture, eng::Rect(size * -0.5, size));
    if (material) {
        list.set_material(saved);
    }
}

}  // namespace game
