/*
 * Changes the peg at an index into another peg, for a while or for good. Unlike a typed handler's
 * `_commit`, this overrides `commit` itself, so it does its own cast and runtime check. A command
 * passes the queueing test first, then the uniqueness test, and then reaches the peg field.
 */
#include "game/actions/command_handlers/transform_peg_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_command_scheduler.h"
#include "game/actions/board/board_peg_field.h"
#include "game/actions/commands/transform_peg_command.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"

namespace game {

std::string TransformPegCommandHandler::command_type() const {
    return TransformPegCommand::TYPE;
}

ActionValue TransformPegCommandHandler::commit(const GameplayCommandRef& command,
                                               [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                               [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<TransformPegCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (!cmd->new_peg) {
        return {};
    }
    BoardCommandScheduler* scheduler = runtime->commands();
    // Tested before anything is changed, so a deferred command leaves the board untouched.
    // OPTION_IMMEDIATE skips the queue.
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
    if (cmd->new_peg->unique && run_state) {
        PegActor* slot = pegs->get_peg_node_at(cmd->peg_index);
        auto slot_item = slot ? slot->peg_item() : nullptr;
        const std::string source_id = slot_item ? slot_item->id() : std::string();
        for (const ItemRef& owned : run_state->item_pool) {
            // The slot's own item does not count as a duplicate. With a unique peg of catalog id
            // "x" and a slot holding item 7 of "x", a pool with just item 7 lets the change go on;
            // an item 8 of "x" empties the slot instead.
            if (owned && owned->catalog_id == cmd->new_peg->catalog_id && owned->id() != source_id) {
                pegs->transform_unique_peg_to_empty(cmd->peg_index, cmd->show_feedback);
                return {};
            }
        }
    }
    if (cmd->mark_temp) {
        pegs->temp_transform_peg(cmd->peg_index, cmd->new_peg, cmd->show_feedback, true);
    } else {
        pegs->perm_transform_peg_index(cmd->peg_index, cmd->new_peg);
    }
    return {};
}

}  // namespace game
