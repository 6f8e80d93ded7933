/*
 * Reads a ball's velocity through a cast to its physics interface and builds pause commands from
 * it. A null ball or one without that interface reads as standing still.
 */
#include "game/rules/support/ball_motion.h"

#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/commands/set_ball_physics_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"

namespace game {

eng::Vector2 BallMotion::velocity(const BallActor* ball) {
    const auto* physics = dynamic_cast<const BallPhysicsActor*>(ball);
    return physics != nullptr ? physics->get_linear_velocity() : eng::Vector2(0.0, 0.0);
}

eng::Vector2 BallMotion::direction_or(eng::Vector2 vector, eng::Vector2 fallback, double min_length_squared) {
    // The default limit of 0.01 is a squared length, so a vector must be longer than 0.1 to give
    // its own direction.
    return vector.length_squared() > min_length_squared ? vector.normalized() : fallback;
}

void BallMotion::commit_pause(RuleContext& ctx, BallActor* ball, double seconds) {
    if (ball == nullptr || seconds <= 0.0) {
        return;
    }
    auto pause = SetBallPhysicsCommand::make(ball, ctx.source_for_owner());
    pause->linear_velocity = eng::Vector2(0.0, 0.0);
    pause->resume_linear_velocity = velocity(ball);
    pause->pause_duration = seconds;
    ctx.commit_command(pause);
}

}  // namespace game
