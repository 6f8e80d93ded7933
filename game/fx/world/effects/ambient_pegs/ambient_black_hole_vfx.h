#pragma once

#include "game/fx/world/effects/ambient_pegs/ambient_peg_vfx_base.h"
#include "game/fx/world/framework/vfx_shader_sprite.h"

namespace game {

/// The black hole peg's idle look: one shader sprite of its own (the hole's face under a copy of
/// the ambient material) that spins faster and distorts more with every ball the hole has
/// absorbed over the run ("absorbed_count" in its first rule state slot), and pulses on a hit.
class AmbientBlackHoleVfx : public AmbientPegVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/ambient/ambient_black_hole_vfx";
    static constexpr const char* SHADER_PATH = "fx/world/black_hole_ambient";
    /// How much wider than the hole its quad is, in the program's units.
    static constexpr double UV_SCALE = 5.0;

    AmbientBlackHoleVfx();

    const VfxShaderSprite& sprite() const { return _sprite; }
    double hit_pulse() const { return _pulse; }
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    void _advance(double time, double delta, double base_sprite_scale, const PegItem* item, bool hit,
                  int64_t hits) override;

private:
    VfxShaderSprite _sprite;
    double _pulse = 0.0;
};

}  // namespace game
