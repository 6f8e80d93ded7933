/*
 * Takes an item out of the run by its id. A relic is first offered to the runtime's own relic
 * removal; when that declines, or the item is no relic, the handler erases the id from the run
 * state's collections itself. Rule participants are notified on both paths.
 */
#include "game/actions/commands/remove_item_command.h"

#include <utility>
#include <vector>

#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"

namespace game {

std::shared_ptr<RemoveItemCommand> RemoveItemCommand::make(ItemRef item, ActionSourceRef source) {
    auto command = std::make_shared<RemoveItemCommand>();
    command->item = std::move(item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RemoveItemCommand::_fields() const {
    static const std::vector<DirectiveField> fields{
        {"item", &RemoveItemCommand::item},
    };
    return fields;
}

ActionValue RemoveItemCommandHandler::_commit(const RemoveItemCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    RunState* run_state = runtime->run_state();
    if (!command->item || !run_state) {
        return {};
    }
    const std::string id = command->item->id();
    // The cast is tested first, so remove_relic_from_run is called for relics alone. A false
    // result falls through to the manual removal below.
    const bool removed_by_loadout =
        std::dynamic_pointer_cast<RelicItem>(command->item) && runtime->remove_relic_from_run(id);
    if (!removed_by_loadout) {
        // Matching is by id and not by pointer, so all entries sharing the id go, including
        // several peg placements of one item. A list without the id is left unchanged.
        std::erase(run_state->equipped_relic_ids.edit(), id);
        std::erase(run_state->equipped_ball_ids, id);
        std::erase_if(run_state->peg_layout,
                      [&id](const RunState::PegPlacement& placement) { return placement.item_id == id; });
        // The pool may hold null entries, so the pointer is tested before its id is read.
        std::erase_if(run_state->item_pool.edit(),
                      [&id](const ItemRef& owned) { return owned && owned->id() == id; });
    }
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->notify_rule_participants_changed();
    }
    return {};
}

}  // namespace game
