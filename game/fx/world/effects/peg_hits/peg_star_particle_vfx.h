#pragma once

#include <vector>

#include "game/fx/world/effects/peg_hits/peg_hit_vfx_base.h"

namespace game {

/// A star peg's hit: five-pointed stars scattered over the whole circle round the impact angle,
/// each after a short delay of its own, falling, swelling and fading from the first colour to the
/// second. Ends 0.1 s after the config's lifetime. Pooled by `PegVfxFactory`.
class PegStarParticleVfx : public PegHitVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/peg_star_particle_vfx";
    static constexpr const char* DEFAULT_CONFIG = "fx/peg_hit/star_particles.json";
    static constexpr int STAR_POINTS = 5;

    struct Star {
        eng::Vector2 position;
        eng::Vector2 velocity;
        double radius = 6.0;
        double rotation = 0.0;
        double spin = 0.0;
        double delay = 0.0;
    };

    PegStarParticleVfx();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    void draw(eng::DrawList& list) override;
    const std::vector<Star>& stars() const { return _stars; }

protected:
    void _step(double delta) override;

private:
    std::vector<Star> _stars;
    PegHitVfxConfig _look;
};

}  // namespace game
