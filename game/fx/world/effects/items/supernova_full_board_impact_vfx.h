#pragma once

#include <vector>

#include "game/fx/world/framework/timed_vfx.h"

namespace game {

/// "peg.supernova_full_board_impact": a fiery blast that grows from the supernova at "origin"
/// across the whole board (1150 px) in 0.58 s, with a flash, smoke puffs, a shock front, fast
/// sparks and embers that start slowly and speed up, and a screen shake (12, 0.45) from the run.
/// One node: a second impact while one plays is refused by the pool (and shakes nothing).
/// Placed at the canvas origin. Pooled by `VfxPool`.
class SupernovaFullBoardImpactVfx : public TimedVfx {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/supernova_peg/supernova_full_board_impact_vfx";
    static constexpr double LIFETIME = 0.58;
    static constexpr double MAX_RADIUS = 1150.0;
    static constexpr double SHAKE_AMPLITUDE = 12.0;
    static constexpr double SHAKE_DURATION = 0.45;
    static constexpr int SPARK_COUNT = 40;
    static constexpr int EMBER_COUNT = 30;
    static constexpr int PUFF_COUNT = 10;

    struct Spark {
        double direction = 0.0;
        double speed = 0.0;
        eng::Color color;
        double size = 0.0;
        double age = 0.0;
        double life = 0.0;
        eng::Vector2 position;
    };
    struct Ember {
        double direction = 0.0;
        double speed = 0.0;
        double size = 0.0;
        double phase = 0.0;
        double frequency = 0.0;
        double age = 0.0;
        double life = 0.0;
        eng::Vector2 position;
    };
    struct Puff {
        double direction = 0.0;
        double speed = 0.0;
        double size = 0.0;
        double rotation = 0.0;
        eng::Color color;
    };

    SupernovaFullBoardImpactVfx();

    void play(const eng::Dictionary& params) override;
    void draw(eng::DrawList& list) override;

    const std::vector<Spark>& sparks() const { return _sparks; }
    const std::vector<Ember>& embers() const { return _embers; }
    const std::vector<Puff>& puffs() const { return _puffs; }
    /// The flash's strength k = clamp(1 - 1.5 p, 0, 1).
    static double flash_at(double p);

protected:
    void _advance(double delta) override;

private:
    eng::Vector2 _origin;
    std::vector<Spark> _sparks;
    std::vector<Ember> _embers;
    std::vector<Puff> _puffs;
};

}  // namespace game
