/*
 * Builds a rotated rectangle from two half-extent vectors and submits it as one textured polygon.
 */
#include "game/fx/world/framework/vfx_stretched_sprite.h"

#include <array>
#include <numbers>

namespace game {

void VfxStretchedSprite::draw(eng::DrawList& list, const eng::TextureRef& texture, eng::Vector2 centre,
                              double length, double width, double rotation, eng::Color color) {
    if (!texture || length <= 0.0 || width <= 0.0 || color.a <= 0.0f) {
        return;
    }
    // At rotation 0, length 40 and width 10 give x = (20, 0) and y = (0, 5), so the corners span
    // 40 by 10 about the centre.
    const eng::Vector2 x = eng::Vector2::from_angle(rotation) * (length * 0.5);
    const eng::Vector2 y = eng::Vector2::from_angle(rotation + std::numbers::pi / 2.0) * (width * 0.5);
    const std::array<eng::Vector2, 4> corners = {centre - x - y, centre + x - y, centre + x + y,
                                                 centre - x + y};
    // Same order as `corners`, which keeps u along the length and v across it.
    static const std::array<eng::Vector2, 4> uvs = {eng::Vector2(0, 0), eng::Vector2(1, 0),
                                                    eng::Vector2(1, 1), eng::Vector2(0, 1)};
    const std::array<eng::Color, 1> colors = {color};
    list.draw_polygon(corners, colors, uvs, texture);
}

}  // namespace game
