/*
 * Grants a command's cash through the runtime's feedback service and shows a money text for the
 * sum that was really granted.
 */
#include "game/actions/command_handlers/add_cash_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/core/score_value.h"

namespace game {

std::string AddCashCommandHandler::command_type() const {
    return AddCashCommand::TYPE;
}

ActionValue AddCashCommandHandler::commit(const GameplayCommandRef& command,
                                          [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                          [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<AddCashCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    BoardFeedback* feedback = runtime->feedback();
    if (is_zero_approx(cmd->amount) || !feedback) {
        return {};
    }
    // The text below uses the returned sum, not the requested one, so a grant that comes back as 0
    // shows nothing.
    const double granted =
        cmd->capped ? feedback->add_capped_cash(cmd->amount) : feedback->add_uncapped_cash(cmd->amount);
    // Exactly (0, 0) counts as no position: the cash is still added, but silently. (0, 5) does
    // show the text.
    const bool has_position = !(cmd->feedback_position.x == 0.0f && cmd->feedback_position.y == 0.0f);
    if (!is_zero_approx(granted) && has_position) {
        feedback->emit_money_text(granted, cmd->feedback_position);
    }
    return {};
}

}  // namespace game
