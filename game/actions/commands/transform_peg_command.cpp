/*
 * Builds and commits the command that replaces the peg in a slot. A commit first decides whether
 * to queue the change, then whether a unique peg may appear, and last whether the change is
 * temporary or permanent. The order matters: a queued command leaves before the item pool is
 * looked at, so uniqueness is judged when the change is really made.
 */
#include "game/actions/commands/transform_peg_command.h"

#include <utility>

#include "game/actions/board/board_peg_field.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"

namespace game {

// Leaves mark_temp and show_feedback at true; a caller that wants a permanent change must clear
// mark_temp before the commit.
std::shared_ptr<TransformPegCommand> TransformPegCommand::make(int64_t peg_index,
                                                               std::shared_ptr<PegItem> new_peg,
                                                               ActionSourceRef source) {
    auto command = std::make_shared<TransformPegCommand>();
    command->peg_index = peg_index;
    command->new_peg = std::move(new_peg);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& TransformPegCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg_index", &TransformPegCommand::peg_index, READ_AND_DESCRIBE},
        {"new_peg", &TransformPegCommand::new_peg},
        {"mark_temp", &TransformPegCommand::mark_temp},
        {"show_feedback", &TransformPegCommand::show_feedback},
        {"new_peg_catalog_id", DirectiveField::catalog_id_of(&TransformPegCommand::new_peg), DESCRIBE},
    };
    return fields;
}

ActionValue TransformPegCommandHandler::_commit(const TransformPegCommandRef& command,
                                                [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                [[maybe_unused]] const eng::Dictionary& options) {
    // Comes first because the uniqueness check below reads new_peg without testing it again.
    if (!command->new_peg) {
        return {};
    }
    BoardCommandScheduler* scheduler = runtime->commands();
    // A command coming back from the queue passes only if the scheduler no longer asks for
    // queueing or the options carry OPTION_IMMEDIATE; otherwise it is queued again.
    if (scheduler && scheduler->should_queue_generation_mutation() &&
        !option_flag(options, OPTION_IMMEDIATE)) {
        scheduler->queue_world_mutation(command);
        return {};
    }
    BoardPegField* pegs = runtime->pegs();
    if (!pegs) {
        return {};
    }
    RunState* run_state = runtime->run_state();
    if (command->new_peg->unique && run_state) {
        PegActor* slot = pegs->get_peg_node_at(command->peg_index);
        auto slot_item = slot ? slot->peg_item() : nullptr;
        // The item now in the slot is exempt, since it is the one being replaced. If the slot
        // holds id "a" and the pool has "a" and "b", both with the new peg's catalogue id, "a" is
        // skipped but "b" turns the slot empty.
        const std::string source_id = slot_item ? slot_item->id() : std::string();
        for (const ItemRef& owned : run_state->item_pool) {
            if (owned && owned->catalog_id == command->new_peg->catalog_id && owned->id() != source_id) {
                // Returns before mark_temp is read, so that flag plays no part in this outcome.
                pegs->transform_unique_peg_to_empty(command->peg_index, command->show_feedback);
                return {};
            }
        }
    }
    if (command->mark_temp) {
        pegs->temp_transform_peg(command->peg_index, command->new_peg, command->show_feedback, true);
    } else {
        // The permanent path takes no feedback flag, so show_feedback counts only for the other
        // outcomes.
        pegs->perm_transform_peg_index(command->peg_index, command->new_peg);
    }
    return {};
}

}  // namespace game
