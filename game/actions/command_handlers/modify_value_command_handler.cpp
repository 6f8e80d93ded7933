/*
 * Adds, replaces or removes a stat modifier, either on one item or for the whole run. A command
 * with a target item works on that item under the key from stat_modifier_key(), while one without
 * goes to the run state's modifier registry under global_key. Removal is settled first and
 * returns, so the value and operation of such a command are not read.
 */
#include "game/actions/command_handlers/modify_value_command_handler.h"

#include "engine/core/log.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"

namespace game {

ActionValue ModifyValueCommandHandler::_commit(const ModifyValueCommandRef& command,
                                               [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                               [[maybe_unused]] const eng::Dictionary& options) {
    RunState* run_state = runtime->run_state();
    const Item* source_item = command->source_item.get();
    if (command->remove_existing) {
        if (!command->target_item) {
            // With no run state or no key there is nothing to look up, so the removal ends
            // silently.
            if (run_state && !command->global_key.empty()) {
                run_state->ensure_stat_modifier_registry().remove_global_modifier(command->global_key);
            }
        } else {
            command->target_item->ensure_stat_block().remove_modifier(command->stat_modifier_key());
        }
        return {};
    }
    if (!command->target_item) {
        // The key is what a later command uses to remove this modifier, so a run-wide change
        // without one is refused.
        if (!run_state || command->global_key.empty()) {
            return {};
        }
        StatModifierRegistry& registry = run_state->ensure_stat_modifier_registry();
        // Stacking adds the value whatever the operation: a run-wide multiply of 1.5 made twice
        // holds 3.0, which the relics that stack it are tuned for.
        if (command->replace_existing) {
            registry.set_global_modifier_value(command->global_key, command->stat_id, command->operation,
                                               command->value, command->duration, source_item,
                                               command->source_rule_index, command->target_scope);
        } else {
            registry.increment_global_modifier(command->global_key, command->stat_id, command->operation,
                                               command->value, command->duration, source_item,
                                               command->source_rule_index, command->target_scope);
        }
        return {};
    }
    // Removal on an item uses this same key, so a later command that yields an equal key can take
    // off what is set here.
    const std::string key = command->stat_modifier_key();
    Item& target = *command->target_item;
    // On an item the operation picks the call, and only FLAT_ADD looks at replace_existing:
    // MULTIPLY goes to multiply_stat and OVERRIDE sets the value either way.
    if (command->operation == StatOperation::FLAT_ADD) {
        if (command->replace_existing) {
            target.set_stat_modifier_value(command->stat_id, command->operation, command->value, key,
                                           command->duration, source_item, command->source_rule_index);
        } else {
            target.add_stat_flat(command->stat_id, command->value, key, command->duration, source_item,
                                 command->source_rule_index);
        }
    } else if (command->operation == StatOperation::MULTIPLY) {
        target.multiply_stat(command->stat_id, command->value, key, command->duration, source_item,
                             command->source_rule_index);
    } else if (command->operation == StatOperation::OVERRIDE) {
        target.set_stat_modifier_value(command->stat_id, command->operation, command->value, key,
                                       command->duration, source_item, command->source_rule_index);
    } else {
        // Reached only for item targets. The run-wide branch passes its operation to the registry
        // without checking it here.
        eng::Log::warning("ModifyValueCommandHandler", "unsupported operation " + command->operation);
    }
    return {};
}

}  // namespace game
