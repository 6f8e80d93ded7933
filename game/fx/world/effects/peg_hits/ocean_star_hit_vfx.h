#pragma once

#include <vector>

#include "engine/render/texture.h"
#include "game/fx/world/effects/peg_hits/peg_hit_vfx_base.h"

namespace game {

/// The ocean star's hit: 15 twinkling textured stars (mostly sharp, some soft) thrown out round
/// the impact angle, faster for faster balls, falling and shrinking over 0.65 s, drawn additively.
/// Only the two colours come from the config. Pooled by `PegVfxFactory`.
class OceanStarHitVfx : public PegHitVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/ocean_star_hit_vfx";
    static constexpr int STAR_COUNT = 15;
    static constexpr double LIFETIME = 0.65;
    static constexpr double GRAVITY = 180.0;

    struct Star {
        eng::Vector2 position;
        eng::Vector2 velocity;
        double size = 20.0;
        double rotation = 0.0;
        double spin = 0.0;
        double phase = 0.0;
        eng::Color color;
        bool sharp = true;
    };

    OceanStarHitVfx();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    void draw(eng::DrawList& list) override;
    const std::vector<Star>& stars() const { return _stars; }
    /// Velocity / 500, kept to 0.75..1.4.
    static double speed_factor(double velocity);

protected:
    void _step(double delta) override;

private:
    std::vector<Star> _stars;
};

}  // namespace game
