#include "game/actions/command_handlers/refresh_hud_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/refresh_hud_command.h"

namespace game {

std::string RefreshHudCommandHandler::command_type() const {
    return RefreshHudCommand::TYPE;
}

ActionValue RefreshHudCommandHandler::commit(const GameplayCommandRef& command,
                                             [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                             [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<RefreshHudCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (BoardFeedback* feedback = runtime->feedback()) {
        feedback->request_hud_update(cmd->animate_score);
    }
    return {};
}

}  // namespace game
