/*
 * Hands a directed-projectile command's eleven flight settings to its ball and returns an empty
 * result. The runtime, the frame and the options play no part.
 */
#include "game/actions/command_handlers/start_directed_projectile_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/commands/start_directed_projectile_command.h"

namespace game {

ActionValue StartDirectedProjectileCommandHandler::_commit(
    const StartDirectedProjectileCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // The cast gives null for a missing ball as well as for one that is not a BallPhysicsActor, so
    // both cases pass without effect.
    if (auto* physics = dynamic_cast<BallPhysicsActor*>(command->ball.get())) {
        physics->start_directed_projectile(
            command->flight_speed, command->max_bounces, command->max_flight_time, command->downward_bias,
            command->min_downward_y, command->gravity_scale_during_flight,
            command->gravity_scale_after_flight, command->pierce_pegs, command->face_velocity,
            command->visual_rotation_offset, command->force_2d_visual);
    }
    return {};
}

}  // namespace game
