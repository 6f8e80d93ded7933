#pragma once

#include <memory>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"

namespace game {

/// The peg effect routes of the board's effect layer: what the peg field controller hands a
/// peg's hit or destroy effect to. `WorldVfxLayer` implements it; the field controller finds it
/// on the node it was given. Configs are the peg definition's records (kept by the peg item for
/// the run, so their identity tells one peg kind's look from another's); positions are canvas
/// positions; a destroy target of (+inf, +inf) means none.
class PegVfxLayer {
public:
    virtual ~PegVfxLayer() = default;
    /// `direction` is the unit vector from the ball's centre to the peg's, `velocity` the ball's
    /// speed in px/s.
    virtual void play_peg_hit_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                  eng::Vector2 canvas_position, eng::Vector2 direction, double velocity) = 0;
    virtual void play_peg_destroy_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                      eng::Vector2 canvas_position, eng::Vector2 target_global_position) = 0;
};

}  // namespace game
