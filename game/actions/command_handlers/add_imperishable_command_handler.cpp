#include "game/actions/command_handlers/add_imperishable_command_handler.h"

#include "engine/core/text_filler.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/add_imperishable_command.h"

namespace game {

std::string AddImperishableCommandHandler::command_type() const {
    return AddImperishableCommand::TYPE;
}

ActionValue AddImperishableCommandHandler::commit(const GameplayCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<AddImperishableCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (cmd->charges <= 0 || !cmd->target_item) {
        return {};
    }
    cmd->target_item->add_imperishable_charges(cmd->charges);
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && !cmd->feedback_position.is_unset()) {
        std::string text = cmd->feedback_text;
        if (text.empty()) {
            text = eng::fill_text("不灭 +%d", {eng::Variant(cmd->charges)});
        }
        feedback->show_feedback_text(text, cmd->feedback_position);
    }
    return {};
}

}  // namespace game
