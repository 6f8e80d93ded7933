/*
 * Builds small shapes as polygons on a draw list and scales a colour's opacity. The functions keep
 * no state between calls, so they can be used in any order. The shapes return without drawing when
 * their size would leave nothing to see.
 */
#include "game/fx/world/vfx_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace game {

void VfxDraw::quad(eng::DrawList& list, eng::Vector2 center, double size, double rotation, eng::Color color,
                   const eng::TextureRef& texture) {
    if (size <= 0.0 || color.a <= 0.0f) {
        return;
    }
    // `x` and `y` are half edges at right angles. With size 10 and rotation 0 they are (5, 0) and
    // (0, 5), so the corners run from (-5, -5) through (5, -5) and (5, 5) to (-5, 5), in the same
    // order as the texture coordinates.
    const eng::Vector2 x = eng::Vector2::from_angle(rotation) * (size * 0.5);
    const eng::Vector2 y(-x.y, x.x);
    const std::array<eng::Vector2, 4> corners = {center - x - y, center + x - y, center + x + y,
                                                 center - x + y};
    const std::array<eng::Color, 1> colors = {color};
    if (texture) {
        static const std::array<eng::Vector2, 4> uvs = {eng::Vector2(0, 0), eng::Vector2(1, 0),
                                                        eng::Vector2(1, 1), eng::Vector2(0, 1)};
        list.draw_polygon(corners, colors, uvs, texture);
    } else {
        list.draw_polygon(corners, colors);
    }
}

void VfxDraw::star(eng::DrawList& list, eng::Vector2 center, double outer_radius, double inner, int points,
                   double rotation, eng::Color color) {
    if (outer_radius <= 0.0 || color.a <= 0.0f || points < 2) {
        return;
    }
    std::array<eng::Vector2, 64> corners{};
    // The clamp keeps the loop inside the fixed array of 64 corners, which is enough for 32
    // points.
    const int count = std::min(points * 2, 64);
    for (int i = 0; i < count; ++i) {
        // `inner` is a fraction of the outer radius, not a length: 10 and 0.4 put the inner
        // corners at 4.
        const double radius = i % 2 == 0 ? outer_radius : outer_radius * inner;
        // Corners alternate between tip and notch, half a point apart. Five points give steps of
        // 36 degrees, and the quarter turn taken off puts the first tip at -90 degrees.
        const double angle = rotation - std::numbers::pi / 2.0 + std::numbers::pi * i / points;
        corners[static_cast<size_t>(i)] = center + eng::Vector2::from_angle(angle) * radius;
    }
    const std::array<eng::Color, 1> colors = {color};
    list.draw_polygon(std::span<const eng::Vector2>(corners.data(), static_cast<size_t>(count)), colors);
}

void VfxDraw::kite(eng::DrawList& list, eng::Vector2 from, eng::Vector2 to, double width, eng::Color base,
                   eng::Color tip) {
    const eng::Vector2 along = to - from;
    // Ends closer than 0.001 give no usable direction for the sides.
    if (along.length_squared() <= 1e-6 || width <= 0.0) {
        return;
    }
    const eng::Vector2 side = eng::Vector2(-along.y, along.x).normalized() * (width * 0.5);
    // The widest place is a quarter of the way along: from (0, 0) to (8, 0) with width 4 the side
    // corners are (2, 2) and (2, -2).
    const eng::Vector2 waist = from + along * 0.25;
    const std::array<eng::Vector2, 4> corners = {from, waist + side, to, waist - side};
    // Mixed by the same quarter, so the colour at the waist fits an even run from base to tip.
    const eng::Color mid = base.lerp(tip, 0.25f);
    const std::array<eng::Color, 4> colors = {base, mid, tip, mid};
    list.draw_polygon(corners, colors);
}

// Multiplies the colour's own alpha, so 0.5 faded by 0.4 gives 0.2. The factor is clamped, so a
// value above 1 leaves the colour as it was.
eng::Color VfxDraw::faded(eng::Color color, double alpha) {
    color.a = static_cast<float>(color.a * std::clamp(alpha, 0.0, 1.0));
    return color;
}

}  // namespace game
