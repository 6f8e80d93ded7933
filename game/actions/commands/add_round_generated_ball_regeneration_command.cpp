#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"

#include <utility>

namespace game {

std::shared_ptr<AddRoundGeneratedBallRegenerationCommand> AddRoundGeneratedBallRegenerationCommand::make(
    int64_t layers, ActionSourceRef source) {
    auto command = std::make_shared<AddRoundGeneratedBallRegenerationCommand>();
    command->layers = layers;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary AddRoundGeneratedBallRegenerationCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("layers", layers);
    return description;
}

ActionValue AddRoundGeneratedBallRegenerationCommand::get_field(std::string_view name) const {
    if (name == "layers") {
        return eng::Variant(layers);
    }
    return {};
}

}  // namespace game
