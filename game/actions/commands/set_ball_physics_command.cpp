#include "game/actions/commands/set_ball_physics_command.h"

#include <utility>

namespace game {

std::shared_ptr<SetBallPhysicsCommand> SetBallPhysicsCommand::make(BallActor* ball, ActionSourceRef source) {
    auto command = std::make_shared<SetBallPhysicsCommand>();
    command->ball = ball;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary SetBallPhysicsCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("has_velocity", !linear_velocity.is_unset());
    description.set("has_resume_velocity", !resume_linear_velocity.is_unset());
    description.set("gravity_scale", gravity_scale);
    description.set("pause_duration", pause_duration);
    return description;
}

ActionValue SetBallPhysicsCommand::get_field(std::string_view name) const {
    if (name == "ball") {
        return ball.get();
    }
    if (name == "linear_velocity") {
        return eng::Variant(linear_velocity);
    }
    if (name == "resume_linear_velocity") {
        return eng::Variant(resume_linear_velocity);
    }
    if (name == "gravity_scale") {
        return eng::Variant(gravity_scale);
    }
    if (name == "pause_duration") {
        return eng::Variant(pause_duration);
    }
    if (name == "stop_speed_charge") {
        return eng::Variant(stop_speed_charge);
    }
    return {};
}

}  // namespace game
