#pragma once

#include <vector>

#include "game/fx/world/effects/peg_hits/peg_hit_vfx_base.h"

namespace game {

/// A mineral peg's hit: small square chips thrown out on the far side of the peg, alternating
/// left and right of the hit direction, faster for faster balls, falling under the config's
/// gravity and fading over its lifetime. A lifetime of 0 draws nothing and ends on the first
/// frame. Pooled by `PegVfxFactory`.
class PegMineralChipBurst : public PegHitVfxBase {
public:
    static constexpr const char* SCENE_PATH = "fx/peg_hit/peg_mineral_chip_burst";
    static constexpr const char* DEFAULT_CONFIG = "fx/peg_hit/mineral_chip_burst.json";

    struct Chip {
        eng::Vector2 position;
        eng::Vector2 velocity;
        eng::Color color;
        double rotation = 0.0;
        double spin = 0.0;
        double side = 3.0;
    };

    PegMineralChipBurst();

    void play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) override;
    void draw(eng::DrawList& list) override;
    const std::vector<Chip>& chips() const { return _chips; }
    /// Velocity / 700, kept to 0.75..1.25.
    static double impact_weight(double velocity);

protected:
    void _step(double delta) override;

private:
    std::vector<Chip> _chips;
    double _lifetime = 0.0;
    double _gravity = 0.0;
};

}  // namespace game
