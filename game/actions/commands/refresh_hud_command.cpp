/*
 * Carries a HUD refresh request, with its choice of animated or plain score, from an action to the
 * board's feedback object.
 */
#include "game/actions/commands/refresh_hud_command.h"

#include <utility>

#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

std::shared_ptr<RefreshHudCommand> RefreshHudCommand::make(bool animate_score, ActionSourceRef source) {
    auto command = std::make_shared<RefreshHudCommand>();
    command->animate_score = animate_score;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RefreshHudCommand::_fields() const {
    // Built on the first call and shared by all commands of this type, so it holds member pointers
    // and no values of a single command.
    static const std::vector<DirectiveField> fields{
        {"animate_score", &RefreshHudCommand::animate_score},
    };
    return fields;
}

ActionValue RefreshHudCommandHandler::_commit(const RefreshHudCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    // With no feedback object the command does nothing, and the result is empty either way.
    if (BoardFeedback* feedback = runtime->feedback()) {
        feedback->request_hud_update(command->animate_score);
    }
    return {};
}

}  // namespace game
