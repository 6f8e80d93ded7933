/*
 * Builds commands that raise the round's regeneration layers for generated balls, and commits them
 * to the round services. No ball is touched here: the count is passed on to the services, which
 * keep it for the round.
 */
#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"

#include <utility>

#include "game/actions/board/board_round_services.h"
#include "game/actions/command_dispatch/command_runtime.h"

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

ActionValue AddRoundGeneratedBallRegenerationCommandHandler::_commit(
    const AddRoundGeneratedBallRegenerationCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // Zero and negative counts end here, so this command can raise the layers but not lower them.
    if (command->layers <= 0) {
        return {};
    }
    // Without round services the layers are dropped, not kept for later.
    if (BoardRoundServices* rounds = runtime->rounds()) {
        rounds->add_round_generated_ball_regeneration_layers(command->layers);
    }
    return {};
}

}  // namespace game
