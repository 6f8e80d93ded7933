/*
 * Makes the command that spends one imperishable charge of an item, and holds the shared routine
 * that does the spending. The handler's commit just unpacks the record into spend_charge, which is
 * static and takes the runtime as an argument so that other handlers can call it too. The charge
 * is spent first, and what is shown follows from that.
 */
#include "game/actions/commands/consume_imperishable_command.h"

#include <utility>

#include "engine/core/text_filler.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<ConsumeImperishableCommand> ConsumeImperishableCommand::make(ItemRef target_item,
                                                                             ActionSourceRef source) {
    auto command = std::make_shared<ConsumeImperishableCommand>();
    command->target_item = std::move(target_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ConsumeImperishableCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_item", &ConsumeImperishableCommand::target_item},
        {"feedback_position", &ConsumeImperishableCommand::feedback_position},
        {"feedback_text", &ConsumeImperishableCommand::feedback_text},
        {"target_catalog_id", DirectiveField::catalog_id_of(&ConsumeImperishableCommand::target_item),
         DESCRIBE},
    };
    return fields;
}

void ConsumeImperishableCommandHandler::spend_charge(CommandRuntime& runtime, const ItemRef& item,
                                                     eng::Vector2 position, const std::string* text) {
    // The call both tests and spends, so it must run once per spend; a false result leaves the
    // peg, the HUD and the feedback untouched.
    if (!item || !item->consume_imperishable_charge()) {
        return;
    }
    BoardFeedback* feedback = runtime.feedback();
    // A peg item never falls through to the HUD update, even when the runtime has no peg field.
    if (std::dynamic_pointer_cast<PegItem>(item)) {
        if (BoardPegField* pegs = runtime.pegs()) {
            pegs->refresh_peg_by_item(std::static_pointer_cast<PegItem>(item));
        }
    } else if (feedback) {
        feedback->request_hud_update(true);
    }
    // The factory leaves the position unset, so unless it is filled in afterwards the charge is
    // spent and the look refreshed, with neither text nor shield.
    if (!feedback || position.is_unset()) {
        return;
    }
    if (text != nullptr) {
        // An empty text becomes the translated "spent" text filled with 1, the one charge taken by
        // this call; any other text is shown unchanged.
        feedback->show_feedback_text(
            text->empty() ? eng::fill_text(feedback->tr_feedback(FeedbackText::IMPERISHABLE_SPENT),
                                           {eng::Variant(int64_t{1})})
                          : *text,
            position);
    }
    feedback->emit_vfx("imperishable_shield", position, eng::Dictionary{{"prevent_destroy", true}}, false);
}

ActionValue ConsumeImperishableCommandHandler::_commit(
    const ConsumeImperishableCommandRef& command, [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
    [[maybe_unused]] const eng::Dictionary& options) {
    spend_charge(*runtime, command->target_item, command->feedback_position, &command->feedback_text);
    return {};
}

}  // namespace game
