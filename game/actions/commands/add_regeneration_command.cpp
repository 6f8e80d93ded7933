#include "game/actions/commands/add_regeneration_command.h"

#include <utility>

namespace game {

std::shared_ptr<AddRegenerationCommand> AddRegenerationCommand::make(
    std::shared_ptr<BallItem> target_ball_item, int64_t layers, ActionSourceRef source) {
    auto command = std::make_shared<AddRegenerationCommand>();
    command->target_ball_item = std::move(target_ball_item);
    command->layers = layers;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary AddRegenerationCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("target_catalog_id", (target_ball_item ? target_ball_item->catalog_id : std::string()));
    description.set("layers", layers);
    return description;
}

ActionValue AddRegenerationCommand::get_field(std::string_view name) const {
    if (name == "target_ball_item") {
        return target_ball_item;
    }
    if (name == "layers") {
        return eng::Variant(layers);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    return {};
}

}  // namespace game
