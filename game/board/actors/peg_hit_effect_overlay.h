#pragma once

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

/// The arc accent of a peg hit: a short pulse (1/5.2 s) of an arc and two streaks on the far
/// side of the peg from the ball. Owned by the peg slot's visual container.
class PegHitEffectOverlay : public eng::Node {
public:
    PegHitEffectOverlay() : eng::Node("HitEffectOverlay") { set_update_enabled(false); }

    double radius = 15.5;
    eng::Color accent_color{1.0f, 0.72f, 0.18f, 1.0f};

    /// Starts one pulse pointing along `direction` (a zero direction keeps the last angle).
    void play_hit(eng::Vector2 direction);
    double pulse() const { return _pulse; }
    double hit_angle() const { return _hit_angle; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    double _hit_angle = 0.0;
    double _pulse = 0.0;
};

}  // namespace game
