/*
 * Draws the card layer as a nine-patch around the node's origin, skipping it without a texture or
 * a positive size.
 */
#include "game/board/actors/bucket_card_panel.h"

#include "engine/render/draw_list.h"

namespace game {

void BucketCardPanel::draw(eng::DrawList& list) {
    if (!texture || size.x <= 0.0 || size.y <= 0.0) {
        return;
    }
    if (material) {
        list.set_material(material);
    }
    list.draw_nine_patch(texture, eng::Rect(size * -0.5, size), eng::Rect(), patch_margin, patch_margin,
                         patch_margin, patch_margin, true, color);
    // Reset so the material does not carry over to later draws.
    if (material) {
        list.set_material(nullptr);
    }
}

}  // namespace game
