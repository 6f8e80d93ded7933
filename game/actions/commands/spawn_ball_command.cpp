#include "game/actions/commands/spawn_ball_command.h"

#include <utility>

namespace game {

std::shared_ptr<SpawnBallCommand> SpawnBallCommand::make(std::shared_ptr<BallItem> ball_item,
                                                         ActionSourceRef source) {
    auto command = std::make_shared<SpawnBallCommand>();
    command->ball_item = std::move(ball_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& SpawnBallCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"ball_item", &SpawnBallCommand::ball_item},
        {"target_position", &SpawnBallCommand::target_position},
        {"feedback_position", &SpawnBallCommand::feedback_position},
        {"feedback_text", &SpawnBallCommand::feedback_text},
        {"spawn_source_item", &SpawnBallCommand::spawn_source_item},
        {"generation_kind", &SpawnBallCommand::generation_kind},
        {"split_settlement_source_ball_id", &SpawnBallCommand::split_settlement_source_ball_id},
        {"ball_catalog_id", DirectiveField::catalog_id_of(&SpawnBallCommand::ball_item), DESCRIBE},
        {"is_temp", &SpawnBallCommand::is_temp, READ_AND_DESCRIBE},
        {"apply_round_generated_regeneration", &SpawnBallCommand::apply_round_generated_regeneration},
        {"exclude_multiplier_snapshot", &SpawnBallCommand::exclude_multiplier_snapshot},
        {"initial_velocity", &SpawnBallCommand::initial_velocity},
        {"gravity_scale", &SpawnBallCommand::gravity_scale},
        {"bounce_multiplier", &SpawnBallCommand::bounce_multiplier},
        {"has_initial_velocity", DirectiveField::is_set_of(&SpawnBallCommand::initial_velocity), DESCRIBE},
        {"clone_ball_item_on_commit", &SpawnBallCommand::clone_ball_item_on_commit, READ_AND_DESCRIBE},
        {"drop_when_generation_full", &SpawnBallCommand::drop_when_generation_full, READ_AND_DESCRIBE},
        {"launch_vfx_id", &SpawnBallCommand::launch_vfx_id, READ_AND_DESCRIBE},
        {"launch_vfx_position", &SpawnBallCommand::launch_vfx_position},
        {"launch_vfx_params", &SpawnBallCommand::launch_vfx_params},
    };
    return fields;
}

}  // namespace game
