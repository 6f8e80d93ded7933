/*
 * Adds regeneration refires to the command's target ball item and, where a position is given,
 * shows a text about the gain.
 */
#include "game/actions/command_handlers/add_regeneration_command_handler.h"

#include "engine/core/text_filler.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/items/ball_item.h"
#include "game/itemtext/feedback_text.h"

namespace game {

ActionValue AddRegenerationCommandHandler::_commit(const AddRegenerationCommandRef& command,
                                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                   [[maybe_unused]] const eng::Dictionary& options) {
    // A count of 0 or less, or a missing ball item, ends the command with nothing changed and no
    // text.
    if (command->layers <= 0 || !command->target_ball_item) {
        return {};
    }
    command->target_ball_item->add_regeneration_refires(command->layers);
    BoardFeedback* feedback = runtime->feedback();
    // Feedback is optional: the refires added above stay even if the service or the position is
    // missing.
    if (feedback && !command->feedback_position.is_unset()) {
        std::string text = command->feedback_text;
        if (text.empty()) {
            // Only the default text has the layer count filled in; a command's own text is passed
            // on unchanged.
            text = eng::fill_text(feedback->tr_feedback(FeedbackText::ECHO_GAIN),
                                  {eng::Variant(command->layers)});
        }
        feedback->show_feedback_text(text, command->feedback_position);
    }
    return {};
}

}  // namespace game
