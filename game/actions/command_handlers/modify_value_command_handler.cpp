#include "game/actions/command_handlers/modify_value_command_handler.h"

#include "engine/core/log.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"
#include "game/items/run_state.h"

namespace game {

std::string ModifyValueCommandHandler::command_type() const {
    return ModifyValueCommand::TYPE;
}

ActionValue ModifyValueCommandHandler::commit(const GameplayCommandRef& command,
                                              [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                              [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<ModifyValueCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    RunState* run_state = runtime->run_state();
    const Item* source_item = cmd->source_item.get();
    if (cmd->remove_existing) {
        if (!cmd->target_item) {
            if (run_state && !cmd->global_key.empty()) {
                run_state->ensure_stat_modifier_registry().remove_global_modifier(cmd->global_key);
            }
        } else {
            cmd->target_item->ensure_stat_block().remove_modifier(cmd->stat_modifier_key());
        }
        return {};
    }
    if (!cmd->target_item) {
        if (!run_state || cmd->global_key.empty()) {
            return {};
        }
        StatModifierRegistry& registry = run_state->ensure_stat_modifier_registry();
        // Stacking adds the value whatever the operation: a run-wide multiply of 1.5 made twice
        // holds 3.0, which the relics that stack it are tuned for.
        if (cmd->replace_existing) {
            registry.set_global_modifier_value(cmd->global_key, cmd->stat_id, cmd->operation, cmd->value,
                                               cmd->duration, source_item, cmd->source_rule_index,
                                               cmd->target_scope);
        } else {
            registry.increment_global_modifier(cmd->global_key, cmd->stat_id, cmd->operation, cmd->value,
                                               cmd->duration, source_item, cmd->source_rule_index,
                                               cmd->target_scope);
        }
        return {};
    }
    const std::string key = cmd->stat_modifier_key();
    Item& target = *cmd->target_item;
    if (cmd->operation == StatOperation::FLAT_ADD) {
        if (cmd->replace_existing) {
            target.set_stat_modifier_value(cmd->stat_id, cmd->operation, cmd->value, key, cmd->duration,
                                           source_item, cmd->source_rule_index);
        } else {
            target.add_stat_flat(cmd->stat_id, cmd->value, key, cmd->duration, source_item,
                                 cmd->source_rule_index);
        }
    } else if (cmd->operation == StatOperation::MULTIPLY) {
        target.multiply_stat(cmd->stat_id, cmd->value, key, cmd->duration, source_item,
                             cmd->source_rule_index);
    } else if (cmd->operation == StatOperation::OVERRIDE) {
        target.set_stat_modifier_value(cmd->stat_id, cmd->operation, cmd->value, key, cmd->duration,
                                       source_item, cmd->source_rule_index);
    } else {
        eng::Log::warning("ModifyValueCommandHandler", "unsupported operation " + cmd->operation);
    }
    return {};
}

}  // namespace game
