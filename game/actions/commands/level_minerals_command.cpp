/*
 * Shifts the level of every peg carrying one tag by a fixed amount. The handler scans all peg
 * nodes, filters them by effective tag, and applies the delta through the action services. Pegs
 * that also count as gems get the extra gem gain, and only their gains go into the recorded gem
 * total.
 */
#include "game/actions/commands/level_minerals_command.h"

#include <utility>

#include "game/actions/board/board_feedback.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"

namespace game {

std::shared_ptr<LevelMineralsCommand> LevelMineralsCommand::make(int64_t amount, ActionSourceRef source) {
    auto command = std::make_shared<LevelMineralsCommand>();
    command->amount = amount;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& LevelMineralsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"amount", &LevelMineralsCommand::amount, READ_AND_DESCRIBE},
        {"feedback_position", &LevelMineralsCommand::feedback_position},
        {"target_tag", &LevelMineralsCommand::target_tag, READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue LevelMineralsCommandHandler::_commit(const LevelMineralsCommandRef& command,
                                                 [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                 [[maybe_unused]] const eng::Dictionary& options) {
    // Only zero is dropped here; a negative amount goes on and lowers levels.
    if (command->amount == 0) {
        return {};
    }
    BoardActionServices* actions = runtime->action_services();
    BoardPegField* pegs = runtime->pegs();
    if (!actions || !pegs) {
        return {};
    }
    const int64_t bonus = actions->extra_gem_level_gain(*command);
    // The record stores the tag as a plain integer so that it fits the field list; it must hold a
    // valid Item::Tag value.
    const auto tag = static_cast<Item::Tag>(command->target_tag);
    int64_t total = 0;
    for (PegActor* peg : pegs->peg_nodes()) {
        std::shared_ptr<PegItem> item = peg ? peg->peg_item() : nullptr;
        // The item test comes first because a null peg, or a peg without an item, yields a null
        // item here.
        if (!item || !actions->item_has_effective_tag(item.get(), tag)) {
            continue;
        }
        const bool gem = actions->item_has_effective_tag(item.get(), Item::Tag::GEM);
        // With amount 2 and bonus 1, a tagged peg that is also a gem is given 3 and any other
        // tagged peg 2.
        const int64_t gain = actions->apply_peg_level_delta(peg, command->amount + (gem ? bonus : 0));
        if (gem) {
            total += gain;
        }
        // Sent for each matching peg, whatever gain was returned.
        actions->notify_level_item_upgraded(item);
    }
    actions->record_gem_level_gain(total);
    // "+Lv" marks the rule's trigger at its peg, whatever the minerals gained.
    BoardFeedback* feedback = runtime->feedback();
    if (feedback && !command->feedback_position.is_unset()) {
        feedback->show_feedback_text(feedback->tr_feedback(FeedbackText::LEVEL_UP),
                                     command->feedback_position);
    }
    return {};
}

}  // namespace game
