#pragma once

#include "game/fx/world/framework/timed_vfx.h"

namespace game {

/// "peg.black_hole_burst": the black hole's event horizon swells and collapses in 0.45 s while
/// three ripples, violet, cyan and violet, run out to 380 px. The full horizon radius is
/// "event_horizon_visual_radius_hint" (45 px by default; 0 draws the ripples alone). Placed at
/// the canvas origin; "origin" is a canvas position. Pooled by `VfxPool`.
class BlackHoleBurstVfx : public TimedVfx {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/black_hole_peg/black_hole_burst_vfx";
    static constexpr double LIFETIME = 0.45;
    static constexpr double DEFAULT_HORIZON = 45.0;
    static constexpr double RIPPLE_RADIUS = 380.0;
    static constexpr double GROWTH_SHARE = 0.4;

    BlackHoleBurstVfx();

    void play(const eng::Dictionary& params) override;
    void draw(eng::DrawList& list) override;

    /// The horizon radius at progress `p`: it grows over the first 0.4 of the life to the full
    /// radius and then shrinks linearly to nothing.
    double horizon_at(double p) const;
    double horizon_hint() const { return _hint; }

private:
    eng::Vector2 _origin;
    double _hint = DEFAULT_HORIZON;
};

}  // namespace game
