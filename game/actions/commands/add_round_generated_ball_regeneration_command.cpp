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

const std::vector<DirectiveField>& AddRoundGeneratedBallRegenerationCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"layers", &AddRoundGeneratedBallRegenerationCommand::layers, READ_AND_DESCRIBE},
    };
    return fields;
}

}  // namespace game
