#include "game/actions/command_handlers/add_round_generated_ball_regeneration_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_round_services.h"
#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"

namespace game {

std::string AddRoundGeneratedBallRegenerationCommandHandler::command_type() const {
    return AddRoundGeneratedBallRegenerationCommand::TYPE;
}

ActionValue AddRoundGeneratedBallRegenerationCommandHandler::commit(
    const GameplayCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<AddRoundGeneratedBallRegenerationCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (cmd->layers <= 0) {
        return {};
    }
    if (BoardRoundServices* rounds = runtime->rounds()) {
        rounds->add_round_generated_ball_regeneration_layers(cmd->layers);
    }
    return {};
}

}  // namespace game
