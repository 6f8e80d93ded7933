/*
 * Clones an item template into the current run, refreshes the rule registry and can request a
 * fly-to-bag animation.
 */
#include "game/actions/command_handlers/add_item_to_bag_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_action_services.h"
#include "game/actions/commands/add_item_to_bag_command.h"
#include "game/items/run_state.h"

namespace game {

ActionValue AddItemToBagCommandHandler::_commit(const AddItemToBagCommandRef& command,
                                                [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                [[maybe_unused]] const eng::Dictionary& options) {
    if (!command->item_template || !runtime->has_database()) {
        return {};
    }
    RunState* run_state = runtime->run_state();
    // A unique item is refused when a pool entry has the same catalog_id. Null entries are
    // skipped, and without a run state the duplicate check does not happen at all.
    if (command->item_template->unique && run_state) {
        for (const ItemRef& owned : run_state->item_pool) {
            if (owned && owned->catalog_id == command->item_template->catalog_id) {
                return {};
            }
        }
    }
    ItemRef item = command->item_template->clone_item();
    if (!item) {
        return {};
    }
    runtime->add_item_to_run(item);
    // The rebuild has to follow the add; run earlier, it would take place before the new item is
    // in the run.
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->rebuild_rule_registry();
    }
    if (command->show_bag_fly && !command->feedback_position.is_unset()) {
        runtime->emit_item_fly_to_bag_requested(item, command->feedback_position);
    }
    return {};
}

}  // namespace game
