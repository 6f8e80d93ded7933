#include "game/actions/command_handlers/add_item_to_bag_command_handler.h"

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_action_services.h"
#include "game/actions/commands/add_item_to_bag_command.h"
#include "game/items/run_state.h"

namespace game {

std::string AddItemToBagCommandHandler::command_type() const {
    return AddItemToBagCommand::TYPE;
}

ActionValue AddItemToBagCommandHandler::commit(const GameplayCommandRef& command,
                                               [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                               [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<AddItemToBagCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    if (!cmd->item_template || !runtime->has_database()) {
        return {};
    }
    RunState* run_state = runtime->run_state();
    if (cmd->item_template->unique && run_state) {
        for (const ItemRef& owned : run_state->item_pool) {
            if (owned && owned->catalog_id == cmd->item_template->catalog_id) {
                return {};
            }
        }
    }
    ItemRef item = cmd->item_template->clone_item();
    if (!item) {
        return {};
    }
    runtime->add_item_to_run(item);
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->rebuild_rule_registry();
    }
    if (cmd->show_bag_fly && !cmd->feedback_position.is_unset()) {
        runtime->emit_item_fly_to_bag_requested(item, cmd->feedback_position);
    }
    return {};
}

}  // namespace game
