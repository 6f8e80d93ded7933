#pragma once

#include <vector>

#include "game/fx/world/framework/timed_vfx.h"

namespace game {

/// "peg.supernova_decay": when the supernova has taken its hits, a glow swells for 0.15 s,
/// implodes to a point by 0.25 s and flares out with 12 sparks that only leave the origin then;
/// gone at 0.45 s. One node, placed at the canvas origin. Pooled by `VfxPool`.
class SupernovaDecayVfx : public TimedVfx {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/supernova_peg/supernova_decay_vfx";
    static constexpr double LIFETIME = 0.45;
    static constexpr double GLOW_END = 0.15;
    static constexpr double IMPLODE_END = 0.25;
    static constexpr int SPARK_COUNT = 12;

    struct Spark {
        eng::Vector2 position;
        eng::Vector2 velocity;
        eng::Color color;
        double size = 0.0;
        double age = 0.0;
        double life = 0.0;
    };

    SupernovaDecayVfx();

    void play(const eng::Dictionary& params) override;
    void draw(eng::DrawList& list) override;

    const std::vector<Spark>& sparks() const { return _sparks; }
    eng::Vector2 origin() const { return _origin; }

protected:
    void _advance(double delta) override;

private:
    eng::Vector2 _origin;
    std::vector<Spark> _sparks;
};

}  // namespace game
