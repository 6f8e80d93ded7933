/*
 * Passes a command's regeneration layers to the board's round services, which hold the effect for
 * balls generated in the round.
 */
#include "game/actions/command_handlers/add_round_generated_ball_regeneration_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_round_services.h"
#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"

namespace game {

ActionValue AddRoundGeneratedBallRegenerationCommandHandler::_commit(
    const AddRoundGeneratedBallRegenerationCommandRef& command,
    [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    if (command->layers <= 0) {
        return {};
    }
    // Without round services the layers are dropped silently; nothing is kept for a later attempt.
    if (BoardRoundServices* rounds = runtime->rounds()) {
        rounds->add_round_generated_ball_regeneration_layers(command->layers);
    }
    return {};
}

}  // namespace game
