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

eng::Dictionary SpawnBallCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("ball_catalog_id", (ball_item ? ball_item->catalog_id : std::string()));
    description.set("is_temp", is_temp);
    description.set("has_initial_velocity", !initial_velocity.is_unset());
    description.set("clone_ball_item_on_commit", clone_ball_item_on_commit);
    description.set("drop_when_generation_full", drop_when_generation_full);
    description.set("launch_vfx_id", launch_vfx_id);
    return description;
}

ActionValue SpawnBallCommand::get_field(std::string_view name) const {
    if (name == "ball_item") {
        return ball_item;
    }
    if (name == "target_position") {
        return eng::Variant(target_position);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    if (name == "spawn_source_item") {
        return spawn_source_item;
    }
    if (name == "generation_kind") {
        return eng::Variant(generation_kind);
    }
    if (name == "split_settlement_source_ball_id") {
        return eng::Variant(split_settlement_source_ball_id);
    }
    if (name == "is_temp") {
        return eng::Variant(is_temp);
    }
    if (name == "apply_round_generated_regeneration") {
        return eng::Variant(apply_round_generated_regeneration);
    }
    if (name == "exclude_multiplier_snapshot") {
        return eng::Variant(exclude_multiplier_snapshot);
    }
    if (name == "initial_velocity") {
        return eng::Variant(initial_velocity);
    }
    if (name == "gravity_scale") {
        return eng::Variant(gravity_scale);
    }
    if (name == "bounce_multiplier") {
        return eng::Variant(bounce_multiplier);
    }
    if (name == "clone_ball_item_on_commit") {
        return eng::Variant(clone_ball_item_on_commit);
    }
    if (name == "drop_when_generation_full") {
        return eng::Variant(drop_when_generation_full);
    }
    if (name == "launch_vfx_id") {
        return eng::Variant(launch_vfx_id);
    }
    if (name == "launch_vfx_position") {
        return eng::Variant(launch_vfx_position);
    }
    if (name == "launch_vfx_params") {
        return eng::Variant(launch_vfx_params);
    }
    return {};
}

}  // namespace game
