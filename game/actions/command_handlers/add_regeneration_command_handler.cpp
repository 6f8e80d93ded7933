#include "game/actions/command_handlers/add_regeneration_command_handler.h"

#include "engine/core/text_filler.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/items/ball_item.h"

namespace game {

std::string AddRegenerationCommandHandler::command_type() const {
    return AddRegenerationCommand::TYPE;
}

ActionValue AddRegenerationCommandHandler::commit(const GameplayCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<AddRegenerationCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (cmd->layers <= 0 || !cmd->target_ball_item) {
        return {};
    }
    cmd->target_ball_item->add_regeneration_refires(cmd->layers);
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && !cmd->feedback_position.is_unset()) {
        std::string text = cmd->feedback_text;
        if (text.empty()) {
            text = eng::fill_text(feedback->tr_feedback("feedback.echo_gain"), {eng::Variant(cmd->layers)});
        }
        feedback->show_feedback_text(text, cmd->feedback_position);
    }
    return {};
}

}  // namespace game
