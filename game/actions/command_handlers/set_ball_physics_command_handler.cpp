/*
 * Changes the motion of one ball already in play: speed charge, pause, velocity, gravity and
 * bounce. Each setting has a value meaning "leave alone", either an unset vector or a negative
 * number.
 */
#include "game/actions/command_handlers/set_ball_physics_command_handler.h"

#include <algorithm>

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/commands/set_ball_physics_command.h"

namespace game {

ActionValue SetBallPhysicsCommandHandler::_commit(const SetBallPhysicsCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    auto* physics = dynamic_cast<BallPhysicsActor*>(command->ball.get());
    if (!physics) {
        return {};
    }
    if (command->stop_speed_charge) {
        physics->stop_speed_charge();
    }
    const bool paused = command->pause_duration > 0.0;
    if (paused) {
        // A paused ball resumes with the given velocity, or with the one it has now.
        // linear_velocity is not read in this case.
        const eng::Vector2 resume = command->resume_linear_velocity.is_unset()
                                        ? physics->get_linear_velocity()
                                        : command->resume_linear_velocity;
        physics->pause_physics_for(command->pause_duration, resume);
    } else {
        if (!command->linear_velocity.is_unset()) {
            physics->set_linear_velocity(command->linear_velocity);
        }
        // Without a pause the resume velocity is applied last, so it wins when both are set.
        if (!command->resume_linear_velocity.is_unset()) {
            physics->set_linear_velocity(command->resume_linear_velocity);
        }
    }
    // Zero is a real setting here and turns gravity off; only negative values are skipped.
    if (command->gravity_scale >= 0.0) {
        physics->set_gravity_scale(command->gravity_scale);
    }
    if (command->bounce_multiplier >= 0.0) {
        // Bounce can only go down: 0.8 with a command of 0.5 gives 0.5, while 0.3 stays 0.3.
        physics->set_bounce_multiplier(
            std::min(physics->get_bounce_multiplier(), command->bounce_multiplier));
        physics->refresh_physics_bounce();
    }
    return {};
}

}  // namespace game
