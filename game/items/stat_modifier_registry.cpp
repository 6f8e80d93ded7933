/*
 * Keeps the run-wide modifiers in a keyed store and, beside it, an index of the positions where
 * each stat's modifiers stand. When entries are added, replaced or removed, the store changes
 * first, then StatEpoch is touched so that kept stat reads no longer stand, and the index is
 * brought back in step. The increment, multiply and set calls find or make an entry and then
 * change the stored object through its shared reference. That needs no index work, since a
 * modifier is filed by its stat alone.
 */
#include "game/items/stat_modifier_registry.h"

#include "game/items/item.h"
#include "game/items/stat_epoch.h"

namespace game {

StatModifierRef StatModifierRegistry::set_global_modifier(StatModifierRef modifier) {
    // Taken before the store changes, because a size larger by one is what tells a new key from a
    // replacement.
    const size_t before = _modifiers.size();
    if (!_modifiers.put(modifier)) {
        return nullptr;
    }
    StatEpoch::touch_all();
    // A replacement keeps its place but may be of another stat.
    if (_modifiers.size() == before + 1) {
        _index.appended(_modifiers);
    } else {
        _index.rebuild(_modifiers);
    }
    return modifier;
}

StatModifierRef StatModifierRegistry::get_global_modifier(std::string_view key) const {
    return _modifiers.find(key);
}

void StatModifierRegistry::remove_global_modifier(std::string_view key) {
    if (_modifiers.erase(key)) {
        StatEpoch::touch_all();
        // Later entries move down: with three entries, removing position 0 turns positions 1 and 2
        // into 0 and 1.
        _index.rebuild(_modifiers);
    }
}

StatModifierRef StatModifierRegistry::get_or_create_global_modifier(
    const std::string& key, const std::string& stat, const std::string& operation,
    const std::string& duration, const Item* source_item, int64_t rule_index, const std::string& scope) {
    // An existing modifier comes back unchanged; the other arguments count only for a new key.
    if (StatModifierRef existing = _modifiers.find(key)) {
        return existing;
    }
    return set_global_modifier(
        StatModifier::make(key, stat, operation, 0.0, duration, source_item, rule_index, scope));
}

StatModifierRef StatModifierRegistry::increment_global_modifier(
    const std::string& key, const std::string& stat, const std::string& operation, double amount,
    const std::string& duration, const Item* source_item, int64_t rule_index, const std::string& scope,
    int64_t stack_count) {
    StatModifierRef modifier =
        get_or_create_global_modifier(key, stat, operation, duration, source_item, rule_index, scope);
    // Null only for an empty key. A new modifier given amount 5 and stack_count 3 ends with value
    // 5 and 3 stacks.
    if (modifier) {
        modifier->add_stack_value(amount, stack_count);
    }
    return modifier;
}

StatModifierRef StatModifierRegistry::multiply_global_modifier(
    const std::string& key, const std::string& stat, double factor, const std::string& duration,
    const Item* source_item, int64_t rule_index, const std::string& scope, int64_t stack_count) {
    StatModifierRef modifier = _modifiers.find(key);
    if (!modifier) {
        // Starts at 1, the neutral factor, so factor 1.5 with stack_count 2 gives 2.25.
        modifier = set_global_modifier(StatModifier::make(key, stat, StatOperation::MULTIPLY, 1.0, duration,
                                                          source_item, rule_index, scope));
    }
    if (modifier) {
        modifier->multiply_stack_value(factor, stack_count);
    }
    return modifier;
}

StatModifierRef StatModifierRegistry::set_global_modifier_value(
    const std::string& key, const std::string& stat, const std::string& operation, double value,
    const std::string& duration, const Item* source_item, int64_t rule_index, const std::string& scope) {
    StatModifierRef modifier =
        get_or_create_global_modifier(key, stat, operation, duration, source_item, rule_index, scope);
    if (!modifier) {
        return nullptr;
    }
    // `stat` is not written to an existing modifier, because the index files it by that field.
    modifier->set_operation(operation);
    modifier->set_value(value);
    modifier->duration = duration;
    // Without a source item the earlier source ids stay, while the rule index below is replaced
    // either way.
    if (source_item != nullptr) {
        modifier->source_item_id = source_item->id();
        modifier->source_catalog_id = source_item->catalog_id;
    }
    modifier->source_rule_index = rule_index;
    modifier->set_target_scope(scope);
    return modifier;
}

void StatModifierRegistry::clear_modifiers_by_duration(std::string_view duration) {
    if (_modifiers.erase_if([&](const StatModifier& modifier) { return modifier.duration == duration; }) >
        0) {
        StatEpoch::touch_all();
        _index.rebuild(_modifiers);
    }
}

void StatModifierRegistry::clear_all() {
    _modifiers.clear();
    StatEpoch::touch_all();
    _index.rebuild(_modifiers);
}

std::shared_ptr<StatModifierRegistry> StatModifierRegistry::duplicate_with_modifiers() const {
    auto copy = std::make_shared<StatModifierRegistry>();
    copy->_modifiers = _modifiers.deep_copy();
    // The index holds positions, not pointers, so it fits the deep copy, whose order is the same.
    copy->_index = _index;
    return copy;
}

// Walks the whole store and compares stat names. The list shares the stored modifiers, so a change
// made through it reaches the registry.
std::vector<StatModifierRef> StatModifierRegistry::get_matching_modifiers(const Item* item,
                                                                          std::string_view stat) const {
    std::vector<StatModifierRef> result;
    for (const StatModifierRef& modifier : _modifiers) {
        if ((stat.empty() || modifier->stat_id == stat) && modifier->matches_target(item)) {
            result.push_back(modifier);
        }
    }
    return result;
}

}  // namespace game
