#include "game/actions/command_handlers/start_directed_projectile_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/commands/start_directed_projectile_command.h"

namespace game {

std::string StartDirectedProjectileCommandHandler::command_type() const {
    return StartDirectedProjectileCommand::TYPE;
}

ActionValue StartDirectedProjectileCommandHandler::commit(
    const GameplayCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<StartDirectedProjectileCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (auto* physics = dynamic_cast<BallPhysicsActor*>(cmd->ball.get())) {
        physics->start_directed_projectile(
            cmd->flight_speed, cmd->max_bounces, cmd->max_flight_time, cmd->downward_bias,
            cmd->min_downward_y, cmd->gravity_scale_during_flight, cmd->gravity_scale_after_flight,
            cmd->pierce_pegs, cmd->face_velocity, cmd->visual_rotation_offset, cmd->force_2d_visual);
    }
    return {};
}

}  // namespace game
