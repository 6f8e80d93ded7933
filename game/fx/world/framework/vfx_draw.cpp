/*
 * Builds the small shapes of the board effects as vertices and hands them to a draw list. Squares,
 * dots and kites all pass through `four_corners`, which joins `corner_vertices` with
 * `QUAD_INDICES`; `add_quad` uses the same corners and indices but gathers them in a caller's
 * buffer. Stars go out as a polygon outline and round pictures as an eight-corner fan. Shapes
 * without size are dropped before anything reaches the list, and except for kites so are fully
 * transparent ones. No state is kept between calls.
 */
#include "game/fx/world/framework/vfx_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/draw_vertex.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {

/// The four corners' vertices (in order round the quad), showing the part `uv` of a texture when
/// `textured`.
std::array<eng::DrawVertex, 4> corner_vertices(const std::array<eng::Vector2, 4>& corners,
                                               const std::array<eng::Color, 4>& colors, bool textured,
                                               const eng::Rect& uv) {
    // The corners take the texture part in the same order round the quad. With `uv` at (0.25, 0)
    // and size (0.25, 0.5) they get (0.25, 0), (0.5, 0), (0.5, 0.5) and (0.25, 0.5).
    const float u0 = static_cast<float>(uv.position.x);
    const float v0 = static_cast<float>(uv.position.y);
    const float u1 = static_cast<float>(uv.end().x);
    const float v1 = static_cast<float>(uv.end().y);
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    std::array<eng::DrawVertex, 4> vertices{};
    for (size_t i = 0; i < 4; ++i) {
        vertices[i] = eng::DrawVertex{static_cast<float>(corners[i].x),
                                      static_cast<float>(corners[i].y),
                                      us[i],
                                      vs[i],
                                      colors[i].r,
                                      colors[i].g,
                                      colors[i].b,
                                      colors[i].a,
                                      textured ? 1.0f : 0.0f,
                                      {}};
    }
    return vertices;
}

// Both triangles share the diagonal from corner 0 to corner 2 and run round the quad in the same
// direction, so the corners must be given in order round the outline.
constexpr std::array<uint32_t, 6> QUAD_INDICES = {0, 1, 2, 0, 2, 3};

/// Two triangles over the four corners (in order round the quad), with the whole texture when
/// there is one.
void four_corners(eng::DrawList& list, const std::array<eng::Vector2, 4>& corners,
                  const std::array<eng::Color, 4>& colors, const eng::TextureRef& texture,
                  const eng::Rect& uv = eng::Rect(0.0, 0.0, 1.0, 1.0)) {
    // The textured mark in the vertices is taken from the same `texture` that goes to the list, so
    // the two cannot disagree.
    list.draw_triangles(corner_vertices(corners, colors, texture != nullptr, uv), QUAD_INDICES, texture);
}

/// The corners of a square of side `size` centred on `center`, turned by `rotation`.
std::array<eng::Vector2, 4> square(eng::Vector2 center, double size, double rotation) {
    // `y` is `x` after a quarter turn, which saves a second sine and cosine. For size 10 and
    // rotation 0, `x` is (5, 0) and `y` is (0, 5), so the corners run from (-5, -5) over (5, -5)
    // and (5, 5) to (-5, 5) around the centre.
    const eng::Vector2 x = eng::Vector2::from_angle(rotation) * (size * 0.5);
    const eng::Vector2 y(-x.y, x.x);
    return {center - x - y, center + x - y, center + x + y, center - x + y};
}

}  // namespace

void VfxDraw::add_quad(Quads& quads, eng::Vector2 center, double size, double rotation, eng::Color color,
                       bool textured, const eng::Rect& uv) {
    if (size <= 0.0 || color.a <= 0.0f) {
        return;
    }
    // Must be read before the vertices are added: the indices count from the start of the whole
    // buffer. The second square in an empty buffer has `first` 4 and so adds 4, 5, 6, 4, 6, 7.
    const auto first = static_cast<uint32_t>(quads.vertices.size());
    for (const eng::DrawVertex& v :
         corner_vertices(square(center, size, rotation), {color, color, color, color}, textured, uv)) {
        quads.vertices.push_back(v);
    }
    for (const uint32_t corner : QUAD_INDICES) {
        quads.indices.push_back(first + corner);
    }
}

void VfxDraw::quad(eng::DrawList& list, eng::Vector2 center, double size, double rotation, eng::Color color,
                   const eng::TextureRef& texture) {
    quad(list, center, size, rotation, color, texture, eng::Rect(0.0, 0.0, 1.0, 1.0));
}

void VfxDraw::quad(eng::DrawList& list, eng::Vector2 center, double size, double rotation, eng::Color color,
                   const eng::TextureRef& texture, const eng::Rect& uv) {
    if (size <= 0.0 || color.a <= 0.0f) {
        return;
    }
    four_corners(list, square(center, size, rotation), {color, color, color, color}, texture, uv);
}

void VfxDraw::round_quad(eng::DrawList& list, eng::Vector2 center, double size, double rotation,
                         eng::Color color, const eng::TextureRef& texture, const eng::Rect& uv,
                         double reach) {
    if (size <= 0.0 || color.a <= 0.0f) {
        return;
    }
    // An octagon whose sides touch the circle of `reach`: its corners lie 1/cos(pi/8) out.
    const double corner = std::clamp(reach, 0.0, 1.0) / std::cos(std::numbers::pi / 8.0);
    const eng::Vector2 uv_centre = uv.position + uv.size * 0.5;
    // A fan from corner 0: eight corners make six triangles.
    static constexpr std::array<uint32_t, 18> INDICES = {0, 1, 2, 0, 2, 3, 0, 3, 4,
                                                         0, 4, 5, 0, 5, 6, 0, 6, 7};
    std::array<eng::DrawVertex, 8> vertices{};
    for (size_t i = 0; i < 8; ++i) {
        // Unit offsets in the picture's own frame, then turned and scaled onto the screen.
        const eng::Vector2 unit = eng::Vector2::from_angle(std::numbers::pi / 8.0 * (2.0 * i + 1.0)) * corner;
        const eng::Vector2 at = center + unit.rotated(rotation) * (size * 0.5);
        vertices[i] = eng::DrawVertex{static_cast<float>(at.x),
                                      static_cast<float>(at.y),
                                      static_cast<float>(uv_centre.x + unit.x * uv.size.x * 0.5),
                                      static_cast<float>(uv_centre.y + unit.y * uv.size.y * 0.5),
                                      color.r,
                                      color.g,
                                      color.b,
                                      color.a,
                                      texture ? 1.0f : 0.0f,
                                      {}};
    }
    list.draw_triangles(vertices, INDICES, texture);
}

void VfxDraw::dot(eng::DrawList& list, eng::Vector2 center, double radius, eng::Color color) {
    if (radius <= 0.0 || color.a <= 0.0f) {
        return;
    }
    // The quad is made larger than the dot by this division, so that the disc inside the picture,
    // not the picture's edge, comes out at `radius`.
    const double half = radius / VfxTextures::DISC_RADIUS;
    four_corners(list,
                 {center + eng::Vector2(-half, -half), center + eng::Vector2(half, -half),
                  center + eng::Vector2(half, half), center + eng::Vector2(-half, half)},
                 {color, color, color, color}, VfxTextures::get(VfxTextures::AMBIENT_SHEET),
                 VfxTextures::sheet_disc());
}

void VfxDraw::star(eng::DrawList& list, eng::Vector2 center, double outer_radius, double inner, int points,
                   double rotation, eng::Color color) {
    if (outer_radius <= 0.0 || color.a <= 0.0f || points < 2) {
        return;
    }
    // The outline sits in a fixed array to avoid an allocation; 64 corners are enough for 32 tips.
    std::array<eng::Vector2, 64> corners{};
    const int count = std::min(points * 2, 64);
    for (int i = 0; i < count; ++i) {
        // Even corners are tips and odd ones lie between them. Five points give ten corners 36
        // degrees apart, alternating between `outer_radius` and `outer_radius * inner`.
        const double radius = i % 2 == 0 ? outer_radius : outer_radius * inner;
        const double angle = rotation - std::numbers::pi / 2.0 + std::numbers::pi * i / points;
        corners[static_cast<size_t>(i)] = center + eng::Vector2::from_angle(angle) * radius;
    }
    const std::array<eng::Color, 1> colors = {color};
    list.draw_polygon(std::span<const eng::Vector2>(corners.data(), static_cast<size_t>(count)), colors);
}

void VfxDraw::kite(eng::DrawList& list, eng::Vector2 from, eng::Vector2 to, double width, eng::Color base,
                   eng::Color tip) {
    const eng::Vector2 along = to - from;
    // The limit is on the squared length, so a ray shorter than about a thousandth of a unit is
    // skipped; it has no usable direction for `side`.
    if (along.length_squared() <= 1e-6 || width <= 0.0) {
        return;
    }
    const eng::Vector2 side = eng::Vector2(-along.y, along.x).normalized() * (width * 0.5);
    const eng::Vector2 waist = from + along * 0.25;
    // From (0, 0) to (8, 0) with width 4, the waist is at (2, 0) and the corners are (0, 0), (2,
    // 2), (8, 0) and (2, -2). Starting with `from` puts the shared diagonal of the two triangles
    // on the kite's long axis, so its halves mirror each other.
    const std::array<eng::Vector2, 4> corners = {from, waist + side, to, waist - side};
    // The same quarter as the waist's place along the ray, so the colour changes evenly from
    // `base` to `tip`. Changing one fraction means changing the other.
    const eng::Color mid = base.lerp(tip, 0.25f);
    four_corners(list, corners, {base, mid, tip, mid}, nullptr);
}

eng::Color VfxDraw::faded(eng::Color color, double alpha) {
    // The clamp means fading can only lower the opacity: 0.8 with `alpha` 0.5 gives 0.4, while
    // `alpha` 1.5 leaves 0.8.
    color.a = static_cast<float>(color.a * std::clamp(alpha, 0.0, 1.0));
    return color;
}

}  // namespace game
