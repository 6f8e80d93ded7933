#include "game/actions/commands/set_ball_physics_command.h"

#include <utility>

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

}  // namespace game
