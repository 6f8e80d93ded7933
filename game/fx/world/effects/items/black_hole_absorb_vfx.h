#pragma once

#include "game/fx/world/framework/timed_vfx.h"

namespace game {

/// "peg.black_hole_absorb": four streaks, cyan and violet by turns, that spiral in 1.25 turns
/// from "ball_position" into the black hole at "origin" while the hole pulses and shrinks away
/// in 0.28 s. Placed at the canvas origin; the params are canvas positions. Pooled by `VfxPool`.
class BlackHoleAbsorbVfx : public TimedVfx {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/black_hole_peg/black_hole_absorb_vfx";
    static constexpr double LIFETIME = 0.28;
    static constexpr int STREAKS = 4;
    static constexpr int STREAK_POINTS = 8;
    static constexpr double SPIRAL_TURNS = 1.25;

    BlackHoleAbsorbVfx();

    void play(const eng::Dictionary& params) override;
    void draw(eng::DrawList& list) override;

    /// The points of streak `index` at progress `p` (empty before it starts, or when the ball
    /// sits at the hole's centre).
    std::vector<eng::Vector2> streak_points(int index, double p) const;
    eng::Vector2 origin() const { return _origin; }

private:
    eng::Vector2 _origin;
    eng::Vector2 _ball;
};

}  // namespace game
