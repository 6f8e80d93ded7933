#include "game/actions/command_handlers/set_ball_physics_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/commands/set_ball_physics_command.h"

namespace game {

std::string SetBallPhysicsCommandHandler::command_type() const {
    return SetBallPhysicsCommand::TYPE;
}

ActionValue SetBallPhysicsCommandHandler::commit(const GameplayCommandRef& command,
                                                 [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                 [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<SetBallPhysicsCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    auto* physics = dynamic_cast<BallPhysicsActor*>(cmd->ball.get());
    if (!physics) {
        return {};
    }
    if (cmd->stop_speed_charge) {
        physics->stop_speed_charge();
    }
    const bool paused = cmd->pause_duration > 0.0;
    if (paused) {
        const eng::Vector2 resume = cmd->resume_linear_velocity.is_unset() ? physics->get_linear_velocity()
                                                                           : cmd->resume_linear_velocity;
        physics->pause_physics_for(cmd->pause_duration, resume);
    } else {
        if (!cmd->linear_velocity.is_unset()) {
            physics->set_linear_velocity(cmd->linear_velocity);
        }
        if (!cmd->resume_linear_velocity.is_unset()) {
            physics->set_linear_velocity(cmd->resume_linear_velocity);
        }
    }
    if (cmd->gravity_scale >= 0.0) {
        physics->set_gravity_scale(cmd->gravity_scale);
    }
    return {};
}

}  // namespace game
