/*
 * Builds commands that give an item imperishable charges, either from plain values or from a
 * keyword entry, and commits them. Both ways go through `make`, which checks nothing, so the
 * commit does the rejecting of empty targets and useless counts. The charges are added before
 * feedback is considered, so a missing text or position never costs the item its charges.
 */
#include "game/actions/commands/add_imperishable_command.h"

#include <utility>

#include "engine/core/text_filler.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<AddImperishableCommand> AddImperishableCommand::make(ItemRef target_item, int64_t charges,
                                                                     ActionSourceRef source) {
    auto command = std::make_shared<AddImperishableCommand>();
    command->target_item = std::move(target_item);
    command->charges = charges;
    command->_with_source(std::move(source));
    return command;
}

// Returns null for an entry without a target item, so callers must check the result. The entry's
// amount becomes the charge count, and its position and text are copied on after `make`, which
// does not take them.
std::shared_ptr<AddImperishableCommand> AddImperishableCommand::for_keyword_charge(
    const KeywordDeltaEntry& entry) {
    if (!entry.target_item) {
        return nullptr;
    }
    auto command = make(entry.target_item, entry.amount, entry.source);
    command->feedback_position = entry.feedback_position;
    command->feedback_text = entry.feedback_text;
    return command;
}

const std::vector<DirectiveField>& AddImperishableCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_item", &AddImperishableCommand::target_item},
        {"target_catalog_id", DirectiveField::catalog_id_of(&AddImperishableCommand::target_item), DESCRIBE},
        {"charges", &AddImperishableCommand::charges, READ_AND_DESCRIBE},
        {"feedback_position", &AddImperishableCommand::feedback_position},
        {"feedback_text", &AddImperishableCommand::feedback_text},
    };
    return fields;
}

ActionValue AddImperishableCommandHandler::_commit(const AddImperishableCommandRef& command,
                                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                   [[maybe_unused]] const eng::Dictionary& options) {
    // Zero and negative counts are ignored, so this command cannot take charges away.
    if (command->charges <= 0 || !command->target_item) {
        return {};
    }
    command->target_item->add_imperishable_charges(command->charges);
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && !command->feedback_position.is_unset()) {
        std::string text = command->feedback_text;
        // The command's own text wins. When it is empty the translated default is filled with the
        // count, so 3 charges put 3 into the template.
        if (text.empty()) {
            text = eng::fill_text(feedback->tr_feedback(FeedbackText::IMPERISHABLE_GAIN),
                                  {eng::Variant(command->charges)});
        }
        feedback->show_feedback_text(text, command->feedback_position);
    }
    return {};
}

}  // namespace game
