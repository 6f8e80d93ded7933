/*
 * Spends one imperishable charge of an item, refreshes what displays that item and then shows a
 * text and a shield effect.
 */
#include "game/actions/command_handlers/consume_imperishable_command_handler.h"

#include "engine/core/text_filler.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/commands/consume_imperishable_command.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"

namespace game {

ActionValue ConsumeImperishableCommandHandler::_commit(
    const ConsumeImperishableCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    // The condition itself spends the charge. If the item reports that none was consumed, no
    // refresh or feedback follows.
    if (!command->target_item || !command->target_item->consume_imperishable_charge()) {
        return {};
    }
    BoardFeedback* feedback = runtime->feedback();
    // Peg items have their peg redrawn, others ask for a HUD update. A peg item without a peg
    // field gets neither.
    if (std::dynamic_pointer_cast<PegItem>(command->target_item)) {
        if (BoardPegField* pegs = runtime->pegs()) {
            pegs->refresh_peg_by_item(std::static_pointer_cast<PegItem>(command->target_item));
        }
    } else if (feedback) {
        feedback->request_hud_update(true);
    }
    // Only the text and effect depend on a position; the refresh above has already happened.
    if (!feedback || command->feedback_position.is_unset()) {
        return {};
    }
    std::string text = command->feedback_text;
    if (text.empty()) {
        // The number is fixed at 1 because each command spends a single charge.
        text = eng::fill_text(feedback->tr_feedback(FeedbackText::IMPERISHABLE_SPENT),
                              {eng::Variant(int64_t{1})});
    }
    feedback->show_feedback_text(text, command->feedback_position);
    feedback->emit_vfx("imperishable_shield", command->feedback_position,
                       eng::Dictionary{{"prevent_destroy", true}}, false);
    return {};
}

}  // namespace game
