#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_vertex.h"
#include "engine/render/texture.h"

namespace game {

/// Small drawing steps the drawn board effects share: turned squares (plain or textured), soft
/// dots, filled stars and two-triangle ray kites, each in the list's current space. Squares, dots
/// and kites go to the list as two raw triangles each (no triangulation, nothing allocated), since
/// effects draw them by the hundred every frame. Stateless.
class VfxDraw {
public:
    /// Quads gathered for one call of the list, in the space of whoever draws them: for a look
    /// that draws many pictures of one sheet and can keep them from one draw to the next.
    struct Quads {
        std::vector<eng::DrawVertex> vertices;
        std::vector<uint32_t> indices;
        void clear() {
            vertices.clear();
            indices.clear();
        }
    };

    /// Adds the square `quad` draws (textured when `textured`) to `quads`.
    static void add_quad(Quads& quads, eng::Vector2 center, double size, double rotation, eng::Color color,
                         bool textured, const eng::Rect& uv);
    /// A square of side `size` centred on `center`, turned by `rotation`; textured when `texture`
    /// is set.
    static void quad(eng::DrawList& list, eng::Vector2 center, double size, double rotation, eng::Color color,
                     const eng::TextureRef& texture = nullptr);
    /// The same showing only the part `uv` (texture coordinates) of the texture: a picture of a
    /// sheet.
    static void quad(eng::DrawList& list, eng::Vector2 center, double size, double rotation, eng::Color color,
                     const eng::TextureRef& texture, const eng::Rect& uv);
    /// The same picture of a round soft texture cut to the octagon round the part of it within
    /// `reach` (a fraction of the half side) of the centre: what lies outside is clear or too
    /// faint to see, and a large glow costs its pixels on the software renderer.
    static void round_quad(eng::DrawList& list, eng::Vector2 center, double size, double rotation,
                           eng::Color color, const eng::TextureRef& texture, const eng::Rect& uv,
                           double reach);
    /// A small filled disc of `radius` with a soft one-px rim: the disc on one quad (from the
    /// ambient sheet, so it shares a draw call with the ambient stars' glows), for the many dots
    /// of particle looks where a tessellated circle would cost dozens of triangles.
    static void dot(eng::DrawList& list, eng::Vector2 center, double radius, eng::Color color);
    /// A filled star of `points` tips with its first tip at `rotation` - pi/2, the inner corners at
    /// `inner` times the outer radius.
    static void star(eng::DrawList& list, eng::Vector2 center, double outer_radius, double inner, int points,
                     double rotation, eng::Color color);
    /// A kite from `from` (colour `base`) to `to` (colour `tip`), `width` across at its widest,
    /// which lies a quarter of the way along.
    static void kite(eng::DrawList& list, eng::Vector2 from, eng::Vector2 to, double width, eng::Color base,
                     eng::Color tip);
    /// `color` with its opacity times `alpha`.
    static eng::Color faded(eng::Color color, double alpha);
};

}  // namespace game
