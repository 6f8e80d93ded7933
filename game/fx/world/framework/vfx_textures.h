#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace game {

/// The board effects' pictures, all made in code and shared from then on: each is sized when first
/// asked for and painted when first drawn (so never headless), or at a load by `prepare_all`: the particle
/// pack's stars, glows and smoke, the portal's idle atlas, the space pegs' faces, the hit effects' sprites
/// and the plain white quad of the shader-drawn batches. Found by the content path the effects and configs
/// name, so a config's "effect_texture" picks one by its path. Main thread only (the cache is not locked).
class VfxTextures {
public:
    static constexpr const char* SHARP_STAR = "addons/ombrel_particle_pack/star_09";
    static constexpr const char* GLOW_STAR = "addons/ombrel_particle_pack/star_01";
    static constexpr const char* ROUND_GLOW = "addons/ombrel_particle_pack/light_03";
    static constexpr const char* SMOKE = "addons/ombrel_particle_pack/smoke_04";
    static constexpr const char* PORTAL_ATLAS = "items/pegs/_core/assets/vfx/portal_idle_vfx_atlas";
    static constexpr const char* BLACK_HOLE_FACE = "items/pegs/black_hole_peg/black_hole_peg";
    static constexpr const char* PORTAL_FACE = "items/pegs/portal_peg/portal_peg";
    static constexpr const char* STAR_POP = "fx/peg_hit/star_pop";
    static constexpr const char* VORTEX = "fx/peg_hit/vortex_swirl";
    /// A small white disc with a soft rim, sized so that `VfxDraw::dot` shows it like an
    /// antialiased circle of a few px at two triangles instead of dozens.
    static constexpr const char* DISC = "fx/soft_disc";
    /// The disc's radius as a share of the texture's half-size: `VfxDraw::dot` draws the texture
    /// 1 / DISC_RADIUS times wider than the circle it stands for.
    static constexpr double DISC_RADIUS = 5.5 / 8.0;
    /// The ambient stars' pictures on one sheet: the round glow and the smoke (64 px each) and
    /// the disc (16 px) side by side, so a neutron or ocean star with its glow, smoke, motes and
    /// bubbles is one draw call instead of one at every change of picture.
    static constexpr const char* AMBIENT_SHEET = "fx/ambient_sheet";
    /// Where each picture lies on the sheet, in texture coordinates.
    static eng::Rect sheet_glow();
    static eng::Rect sheet_smoke();
    static eng::Rect sheet_disc();
    /// 2 x 2 opaque white: the quad of batches whose program draws the shape itself.
    static constexpr const char* WHITE = "fx/white_2x2";
    /// Cells of the portal atlas, four to a row.
    static constexpr int PORTAL_CELL_SIZE = 256;
    static constexpr int PORTAL_ATLAS_COLUMNS = 4;
    static constexpr int PORTAL_ATLAS_ROWS = 2;

    /// The picture named by `path`; null for a name no generator knows (an empty name included).
    static eng::TextureRef get(const std::string& path);
    static bool has(const std::string& path);
    /// Paints every picture now, so a round that will draw them does not pay at its first hit;
    /// all but the portal's sheet, which is painted when a portal asks for it in a run that draws.
    static void prepare_all();

private:
    static eng::TextureRef make(const std::string& path);
};

}  // namespace game
