#pragma once

#include <array>

#include "game/fx/world/effects/peg_hits/peg_hit_vfx_base.h"
#include "game/fx/world/framework/vfx_shader_sprite.h"

namespace game {

/// A vortex peg's hit: three shader sprites (a wide glow, a ring and a core) that swell over the
/// first 0.44 of the life, spin at their own rates and collapse to the contract radius. Every
/// value comes from the config. Pooled by `PegVfxFactory`.
class PegVortexVfx : public PegHitVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/peg_vortex_vfx";
    static constexpr const char* DEFAULT_CONFIG = "fx/peg_hit/black_hole_vortex.json";
    static constexpr const char* SHADER_PATH = "fx/world/peg_vortex_sprite";
    static constexpr double TEXTURE_HALF_SIZE = 128.0;
    enum Sprite { GLOW = 0, RING = 1, CORE = 2 };

    PegVortexVfx();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    void draw(eng::DrawList& list) override;
    const VfxShaderSprite& sprite(Sprite which) const { return _sprites[which]; }
    /// The swell-and-collapse radius at `t` (0..1 of the life) for the config's radii.
    double radius_at(double t) const;

protected:
    void on_ready() override;
    void _step(double delta) override;

private:
    void _apply_visuals();

    std::array<VfxShaderSprite, 3> _sprites;
    PegHitVfxConfig _look;
    bool _playing = false;
};

}  // namespace game
