#pragma once

#include "game/fx/world/effects/peg_hits/peg_hit_vfx_base.h"
#include "game/fx/world/framework/vfx_shader_sprite.h"

namespace game {

/// The black hole peg's hit: one shader sprite that swells over the first 0.3 of the life, spins
/// and collapses. Built-in look (0.64 s, 18 to 78 px, violet to pink) until a config supplies
/// one. Pooled by `PegVfxFactory`.
class BlackHoleVfx : public PegHitVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/black_hole_vfx";
    static constexpr const char* DEFAULT_CONFIG = "fx/peg_hit/black_hole_vortex.json";
    static constexpr double TEXTURE_HALF_SIZE = 128.0;

    BlackHoleVfx();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    void draw(eng::DrawList& list) override;
    const VfxShaderSprite& sprite() const { return _sprite; }

protected:
    void on_ready() override;
    void _step(double delta) override;

private:
    void _apply_visuals();

    VfxShaderSprite _sprite;
    PegHitVfxConfig _look;
    bool _playing = false;
};

}  // namespace game
