/*
 * Passes a HUD update request to the board's feedback service, along with the choice to animate
 * the score.
 */
#include "game/actions/command_handlers/refresh_hud_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/refresh_hud_command.h"

namespace game {

ActionValue RefreshHudCommandHandler::_commit(const RefreshHudCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    // A runtime without a feedback service has nothing to update, so the command ends quietly.
    if (BoardFeedback* feedback = runtime->feedback()) {
        feedback->request_hud_update(command->animate_score);
    }
    return {};
}

}  // namespace game
