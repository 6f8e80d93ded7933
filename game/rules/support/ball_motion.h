#pragma once

#include "engine/core/math.h"

namespace game {

class BallActor;
class RuleContext;

/// How the destroy, space and spawn rules read and steer a ball: its velocity (zero for a ball
/// without physics), a flight direction with a fallback, and the short freeze before a blast.
class BallMotion {
public:
    BallMotion() = delete;

    static eng::Vector2 velocity(const BallActor* ball);
    /// The unit direction of `vector` when its squared length is above `min_length_squared`,
    /// else `fallback`.
    static eng::Vector2 direction_or(eng::Vector2 vector, eng::Vector2 fallback,
                                     double min_length_squared = 0.01);
    /// Freezes the ball for `seconds` and lets it go on with the velocity it has now; nothing for
    /// no ball or no time.
    static void commit_pause(RuleContext& ctx, BallActor* ball, double seconds);
};

}  // namespace game
