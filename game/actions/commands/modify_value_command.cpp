#include "game/actions/commands/modify_value_command.h"

#include <utility>

#include "game/items/item_rule.h"

namespace game {

std::shared_ptr<ModifyValueCommand> ModifyValueCommand::make_stat(
    ItemRef target_item, std::string stat_id, std::string operation, double value, std::string key_suffix,
    std::string duration, ActionSourceRef source, bool replace_existing) {
    auto command = std::make_shared<ModifyValueCommand>();
    command->target_item = std::move(target_item);
    command->stat_id = std::move(stat_id);
    command->operation = std::move(operation);
    command->value = value;
    command->key_suffix = std::move(key_suffix);
    command->duration = std::move(duration);
    command->replace_existing = replace_existing;
    command->source_rule_index = rule_index_of(source);
    command->_with_source(std::move(source));
    return command;
}

std::shared_ptr<ModifyValueCommand> ModifyValueCommand::make_global(
    std::string stat_id, std::string operation, double value, std::string global_key,
    std::string target_scope, std::string duration, ActionSourceRef source, bool replace_existing) {
    auto command = std::make_shared<ModifyValueCommand>();
    command->stat_id = std::move(stat_id);
    command->operation = std::move(operation);
    command->value = value;
    command->global_key = std::move(global_key);
    command->target_scope = std::move(target_scope);
    command->duration = std::move(duration);
    command->replace_existing = replace_existing;
    command->source_rule_index = rule_index_of(source);
    command->_with_source(std::move(source));
    return command;
}

std::shared_ptr<ModifyValueCommand> ModifyValueCommand::remove_global(std::string global_key,
                                                                      ActionSourceRef source) {
    auto command = std::make_shared<ModifyValueCommand>();
    command->global_key = std::move(global_key);
    command->remove_existing = true;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary ModifyValueCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("stat_id", stat_id);
    description.set("operation", operation);
    description.set("value", value);
    description.set("modifier_key", stat_modifier_key());
    description.set("target_catalog_id", (target_item ? target_item->catalog_id : std::string()));
    description.set("global_key", global_key);
    description.set("replace_existing", replace_existing);
    description.set("remove_existing", remove_existing);
    return description;
}

ActionValue ModifyValueCommand::get_field(std::string_view name) const {
    if (name == "target_item") {
        return target_item;
    }
    if (name == "stat_id") {
        return eng::Variant(stat_id);
    }
    if (name == "operation") {
        return eng::Variant(operation);
    }
    if (name == "value") {
        return eng::Variant(value);
    }
    if (name == "key_suffix") {
        return eng::Variant(key_suffix);
    }
    if (name == "duration") {
        return eng::Variant(duration);
    }
    if (name == "target_scope") {
        return eng::Variant(target_scope);
    }
    if (name == "global_key") {
        return eng::Variant(global_key);
    }
    if (name == "source_rule_index") {
        return eng::Variant(source_rule_index);
    }
    if (name == "replace_existing") {
        return eng::Variant(replace_existing);
    }
    if (name == "remove_existing") {
        return eng::Variant(remove_existing);
    }
    return {};
}

std::string ModifyValueCommand::stat_modifier_key() const {
    std::string source_key = source_item ? source_item->id() : source_catalog_id;
    std::string rule_key = source_rule_index >= 0 ? std::to_string(source_rule_index) : source_rule_id;
    if (source_key.empty()) {
        return key_suffix;
    }
    if (rule_key.empty()) {
        return key_suffix + "@" + source_key;
    }
    return key_suffix + "@" + source_key + ":" + rule_key;
}

int64_t ModifyValueCommand::rule_index_of(const ActionSourceRef& source) {
    if (!source || !source->item || source->rule_id.empty()) {
        return -1;
    }
    const auto& rules = source->item->rules;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i] && rules[i]->get_rule_id() == source->rule_id) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

}  // namespace game
