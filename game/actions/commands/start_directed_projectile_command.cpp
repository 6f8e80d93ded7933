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

const std::vector<DirectiveField>& StartDirectedProjectileCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball", &StartDirectedProjectileCommand::ball},
        {"ball_catalog_id", &StartDirectedProjectileCommand::ball_catalog_id, DESCRIBE},
        {"flight_speed", &StartDirectedProjectileCommand::flight_speed, READ_AND_DESCRIBE},
        {"max_bounces", &StartDirectedProjectileCommand::max_bounces, READ_AND_DESCRIBE},
        {"max_flight_time", &StartDirectedProjectileCommand::max_flight_time},
        {"downward_bias", &StartDirectedProjectileCommand::downward_bias},
        {"min_downward_y", &StartDirectedProjectileCommand::min_downward_y},
        {"gravity_scale_during_flight", &StartDirectedProjectileCommand::gravity_scale_during_flight},
        {"gravity_scale_after_flight", &StartDirectedProjectileCommand::gravity_scale_after_flight},
        {"pierce_pegs", &StartDirectedProjectileCommand::pierce_pegs},
        {"face_velocity", &StartDirectedProjectileCommand::face_velocity},
        {"visual_rotation_offset", &StartDirectedProjectileCommand::visual_rotation_offset},
        {"force_2d_visual", &StartDirectedProjectileCommand::force_2d_visual},
    };
    return fields;
}

std::string StartDirectedProjectileCommand::ball_catalog_id() const {
    BallActor* actor = ball.get();
    auto item = actor ? actor->item() : nullptr;
    return item ? item->catalog_id : std::string();
}

}  // namespace game
