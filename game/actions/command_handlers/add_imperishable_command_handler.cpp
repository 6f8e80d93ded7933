/*
 * Adds imperishable charges to the command's target item and, where a position is given, shows a
 * text about the gain.
 */
#include "game/actions/command_handlers/add_imperishable_command_handler.h"

#include "engine/core/text_filler.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/itemtext/feedback_text.h"

namespace game {

ActionValue AddImperishableCommandHandler::_commit(const AddImperishableCommandRef& command,
                                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                   [[maybe_unused]] const eng::Dictionary& options) {
    // Zero and negative counts stop here, so this path cannot take charges away.
    if (command->charges <= 0 || !command->target_item) {
        return {};
    }
    // Charges are added before the feedback checks, so the item keeps them even when no text can
    // be shown.
    command->target_item->add_imperishable_charges(command->charges);
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && !command->feedback_position.is_unset()) {
        std::string text = command->feedback_text;
        // A text carried by the command is shown as it stands; only the translated default gets
        // the count filled in.
        if (text.empty()) {
            text = eng::fill_text(feedback->tr_feedback(FeedbackText::IMPERISHABLE_GAIN),
                                  {eng::Variant(command->charges)});
        }
        feedback->show_feedback_text(text, command->feedback_position);
    }
    return {};
}

}  // namespace game
