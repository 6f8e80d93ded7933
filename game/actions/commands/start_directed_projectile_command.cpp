#include "game/actions/commands/start_directed_projectile_command.h"

#include <utility>

#include "game/items/ball_item.h"

namespace game {

std::shared_ptr<StartDirectedProjectileCommand> StartDirectedProjectileCommand::make(BallActor* ball,
                                                                                     ActionSourceRef source) {
    auto command = std::make_shared<StartDirectedProjectileCommand>();
    command->ball = ball;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary StartDirectedProjectileCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("ball_catalog_id", ball_catalog_id());
    description.set("flight_speed", flight_speed);
    description.set("max_bounces", max_bounces);
    return description;
}

ActionValue StartDirectedProjectileCommand::get_field(std::string_view name) const {
    if (name == "ball") {
        return ball.get();
    }
    if (name == "flight_speed") {
        return eng::Variant(flight_speed);
    }
    if (name == "max_bounces") {
        return eng::Variant(max_bounces);
    }
    if (name == "max_flight_time") {
        return eng::Variant(max_flight_time);
    }
    if (name == "downward_bias") {
        return eng::Variant(downward_bias);
    }
    if (name == "min_downward_y") {
        return eng::Variant(min_downward_y);
    }
    if (name == "gravity_scale_during_flight") {
        return eng::Variant(gravity_scale_during_flight);
    }
    if (name == "gravity_scale_after_flight") {
        return eng::Variant(gravity_scale_after_flight);
    }
    if (name == "pierce_pegs") {
        return eng::Variant(pierce_pegs);
    }
    if (name == "face_velocity") {
        return eng::Variant(face_velocity);
    }
    if (name == "visual_rotation_offset") {
        return eng::Variant(visual_rotation_offset);
    }
    if (name == "force_2d_visual") {
        return eng::Variant(force_2d_visual);
    }
    return {};
}

std::string StartDirectedProjectileCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
