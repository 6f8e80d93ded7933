/*
 * Builds commands that give a ball item extra regeneration refires, either from plain values or
 * from a keyword entry, and commits them. The keyword path narrows the entry's general item to a
 * ball item first, then shares `make` with the plain one. On commit the refires are added before
 * any feedback, so they do not depend on a text being shown.
 */
#include "game/actions/commands/add_regeneration_command.h"

#include <utility>

#include "engine/core/text_filler.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/ball_item.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<AddRegenerationCommand> AddRegenerationCommand::make(
    std::shared_ptr<BallItem> target_ball_item, int64_t layers, ActionSourceRef source) {
    auto command = std::make_shared<AddRegenerationCommand>();
    command->target_ball_item = std::move(target_ball_item);
    command->layers = layers;
    command->_with_source(std::move(source));
    return command;
}

std::shared_ptr<AddRegenerationCommand> AddRegenerationCommand::for_keyword_charge(
    const KeywordDeltaEntry& entry) {
    // The cast gives null both for an entry without an item and for an item that is not a ball.
    // Either way no command is made, and callers must be ready for null.
    auto ball_item = std::dynamic_pointer_cast<BallItem>(entry.target_item);
    if (!ball_item) {
        return nullptr;
    }
    auto command = make(std::move(ball_item), entry.amount, entry.source);
    command->feedback_position = entry.feedback_position;
    command->feedback_text = entry.feedback_text;
    return command;
}

const std::vector<DirectiveField>& AddRegenerationCommand::_fields() const {
    using enum DirectiveField::Use;
    // One table, built on first use, serves later calls too. The catalog id is derived from the
    // target ball item rather than stored as a field of its own.
    static const std::vector<DirectiveField> fields{
        {"target_ball_item", &AddRegenerationCommand::target_ball_item},
        {"target_catalog_id", DirectiveField::catalog_id_of(&AddRegenerationCommand::target_ball_item),
         DESCRIBE},
        {"layers", &AddRegenerationCommand::layers, READ_AND_DESCRIBE},
        {"feedback_position", &AddRegenerationCommand::feedback_position},
        {"feedback_text", &AddRegenerationCommand::feedback_text},
    };
    return fields;
}

ActionValue AddRegenerationCommandHandler::_commit(const AddRegenerationCommandRef& command,
                                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                   [[maybe_unused]] const eng::Dictionary& options) {
    // `make` accepts any count, so zero and negative layers are turned away here.
    if (command->layers <= 0 || !command->target_ball_item) {
        return {};
    }
    command->target_ball_item->add_regeneration_refires(command->layers);
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && !command->feedback_position.is_unset()) {
        std::string text = command->feedback_text;
        // A text given with the command is shown as it stands. Otherwise the ECHO_GAIN template is
        // filled with the layer count, for example 2 for two layers.
        if (text.empty()) {
            text = eng::fill_text(feedback->tr_feedback(FeedbackText::ECHO_GAIN),
                                  {eng::Variant(command->layers)});
        }
        feedback->show_feedback_text(text, command->feedback_position);
    }
    return {};
}

}  // namespace game
