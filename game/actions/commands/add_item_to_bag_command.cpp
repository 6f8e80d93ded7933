/*
 * Puts a fresh copy of an item template into the run, refreshes the rules and may ask for a
 * fly-to-bag effect. The order matters: the duplicate test comes before the copy, and the rule
 * registry is rebuilt once the item has been added.
 */
#include "game/actions/commands/add_item_to_bag_command.h"

#include <utility>

#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/run_state.h"

namespace game {

std::shared_ptr<AddItemToBagCommand> AddItemToBagCommand::make(ItemRef item_template,
                                                               eng::Vector2 feedback_position,
                                                               bool show_bag_fly, ActionSourceRef source) {
    auto command = std::make_shared<AddItemToBagCommand>();
    command->item_template = std::move(item_template);
    command->feedback_position = feedback_position;
    command->show_bag_fly = show_bag_fly;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& AddItemToBagCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"item_template", &AddItemToBagCommand::item_template},
        {"feedback_position", &AddItemToBagCommand::feedback_position},
        {"catalog_id", DirectiveField::catalog_id_of(&AddItemToBagCommand::item_template), DESCRIBE},
        {"show_bag_fly", &AddItemToBagCommand::show_bag_fly, READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue AddItemToBagCommandHandler::_commit(const AddItemToBagCommandRef& command,
                                                [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                [[maybe_unused]] const eng::Dictionary& options) {
    if (!command->item_template || !runtime->has_database()) {
        return {};
    }
    RunState* run_state = runtime->run_state();
    // A unique item is refused if the pool holds one with the same catalog id, whichever instance
    // it is. Items that are not unique skip the search, as does a runtime without a run state.
    if (command->item_template->unique && run_state) {
        for (const ItemRef& owned : run_state->item_pool) {
            if (owned && owned->catalog_id == command->item_template->catalog_id) {
                return {};
            }
        }
    }
    // The run gets the copy, and the template stays with the command. A failed copy ends here,
    // before the run or its rules are touched.
    ItemRef item = command->item_template->clone_item();
    if (!item) {
        return {};
    }
    runtime->add_item_to_run(item);
    if (BoardActionServices* actions = runtime->action_services()) {
        actions->rebuild_rule_registry();
    }
    // The effect needs both the flag and a set position; without them the item is still added. It
    // is given the copy that joined the run, not the template.
    if (command->show_bag_fly && !command->feedback_position.is_unset()) {
        runtime->emit_item_fly_to_bag_requested(item, command->feedback_position);
    }
    return {};
}

}  // namespace game
