/*
 * Applies a set of optional physics changes to one ball. The handler finds the ball's physics
 * side, stops a speed charge if asked, then either pauses the ball or sets its velocity, and last
 * adjusts gravity and bounce. Unset vectors and negative numbers mean that a property is left
 * alone, so one command can change a single property.
 */
#include "game/actions/commands/set_ball_physics_command.h"

#include <algorithm>
#include <utility>

#include "game/actions/board/ball_physics_actor.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

std::shared_ptr<SetBallPhysicsCommand> SetBallPhysicsCommand::make(BallActor* ball, ActionSourceRef source) {
    auto command = std::make_shared<SetBallPhysicsCommand>();
    command->ball = ball;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& SetBallPhysicsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball", &SetBallPhysicsCommand::ball},
        {"linear_velocity", &SetBallPhysicsCommand::linear_velocity},
        {"resume_linear_velocity", &SetBallPhysicsCommand::resume_linear_velocity},
        {"has_velocity", DirectiveField::is_set_of(&SetBallPhysicsCommand::linear_velocity), DESCRIBE},
        {"has_resume_velocity", DirectiveField::is_set_of(&SetBallPhysicsCommand::resume_linear_velocity),
         DESCRIBE},
        {"gravity_scale", &SetBallPhysicsCommand::gravity_scale, READ_AND_DESCRIBE},
        {"bounce_multiplier", &SetBallPhysicsCommand::bounce_multiplier, READ_AND_DESCRIBE},
        {"pause_duration", &SetBallPhysicsCommand::pause_duration, READ_AND_DESCRIBE},
        {"stop_speed_charge", &SetBallPhysicsCommand::stop_speed_charge},
    };
    return fields;
}

ActionValue SetBallPhysicsCommandHandler::_commit(const SetBallPhysicsCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    // The cast gives null both for a ball that is gone and for an actor without physics, so this
    // one test covers both.
    auto* physics = dynamic_cast<BallPhysicsActor*>(command->ball.get());
    if (!physics) {
        return {};
    }
    if (command->stop_speed_charge) {
        physics->stop_speed_charge();
    }
    const bool paused = command->pause_duration > 0.0;
    if (paused) {
        // Reads the current velocity before the pause starts, so a ball paused without a resume
        // velocity goes on as it was moving. While pausing, linear_velocity is not used.
        const eng::Vector2 resume = command->resume_linear_velocity.is_unset()
                                        ? physics->get_linear_velocity()
                                        : command->resume_linear_velocity;
        physics->pause_physics_for(command->pause_duration, resume);
    } else {
        if (!command->linear_velocity.is_unset()) {
            physics->set_linear_velocity(command->linear_velocity);
        }
        // Set second, so it wins when both are given: linear (100, 0) with resume (0, 50) leaves
        // the ball at (0, 50).
        if (!command->resume_linear_velocity.is_unset()) {
            physics->set_linear_velocity(command->resume_linear_velocity);
        }
    }
    // Zero is a real value here and is applied; only negative numbers keep the ball's own gravity.
    if (command->gravity_scale >= 0.0) {
        physics->set_gravity_scale(command->gravity_scale);
    }
    if (command->bounce_multiplier >= 0.0) {
        // The multiplier can only go down. A ball at 0.8 given 0.5 ends at 0.5, and given 1.2
        // stays at 0.8. The refresh comes after the set so that it works from the new value.
        physics->set_bounce_multiplier(
            std::min(physics->get_bounce_multiplier(), command->bounce_multiplier));
        physics->refresh_physics_bounce();
    }
    return {};
}

}  // namespace game
