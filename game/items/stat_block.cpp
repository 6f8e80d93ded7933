/*
 * Keeps an item's base values and keyed modifiers, and tells readers that hold resolved values
 * when those may have gone stale. A stat name is first turned into a StatKey: listed names go
 * straight to their entry through `_places`, while any other name is found by scanning the entries
 * for its text. Storing or removing a modifier moves the shared epoch, takes a new stamp and
 * brings the index in line. Changing the value of a stored modifier in place skips all three, and
 * the modifier moves its own stat's count instead.
 */
#include "game/items/stat_block.h"

#include <atomic>

#include "game/items/item.h"

namespace game {

uint64_t StatBlock::_next_modifiers_stamp() {
    // Blocks live on the main thread, but definitions may be built on another.
    static std::atomic<uint64_t> next{1};
    // fetch_add returns the count before the addition, so the first caller gets 1 and the next 2.
    // Relaxed order is enough: stamps need only differ, and they order no other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void StatBlock::set_base_value(std::string_view stat, double value) {
    const StatKey key = stat_key_of(stat);
    if (key != StatKey::OTHER) {
        set_listed_value(key, value);
        return;
    }
    // set_listed_value moves the shared count itself, so only the path for unlisted names does it
    // here.
    StatEpoch::touch_all();
    for (BaseValue& entry : _base_values) {
        if (entry.first == stat) {
            entry.second = value;
            return;
        }
    }
    // Appending leaves earlier entries where they are, so the indexes in `_places` stay right.
    _base_values.emplace_back(std::string(stat), value);
}

void StatBlock::_place_value(StatKey stat, double value) {
    // A listed name only ever enters through here, so an unplaced key has no entry yet.
    _places[static_cast<size_t>(stat)] = static_cast<int32_t>(_base_values.size());
    // Must come after the place is recorded: with three entries stored, size() gives 3, the index
    // this entry then takes. Read after the append it would give 4, past the end.
    _base_values.emplace_back(std::string(stat_key_name(stat)), value);
}

double StatBlock::get_base_value(std::string_view stat, double fallback) const {
    const StatKey key = stat_key_of(stat);
    if (key != StatKey::OTHER) {
        return get_base_value(key, fallback);
    }
    for (const BaseValue& entry : _base_values) {
        if (entry.first == stat) {
            return entry.second;
        }
    }
    return fallback;
}

bool StatBlock::has_base_value(std::string_view stat) const {
    const StatKey key = stat_key_of(stat);
    if (key != StatKey::OTHER) {
        // The place tells presence, not the value: a stat stored as 0 still counts as held.
        return _places[static_cast<size_t>(key)] >= 0;
    }
    for (const BaseValue& entry : _base_values) {
        if (entry.first == stat) {
            return true;
        }
    }
    return false;
}

// Growth by exactly one means a new modifier at the end, which the index can just add. An
// unchanged size means a replacement, perhaps of another stat, so the index is rebuilt: from 4 to
// 5 appends, from 4 to 4 rebuilds.
void StatBlock::_modifiers_changed(size_t before) {
    StatEpoch::touch_all();
    _modifiers_stamp = _next_modifiers_stamp();
    if (_modifiers.size() == before + 1) {
        _index.appended(_modifiers);
    } else {
        _index.rebuild(_modifiers);
    }
}

StatModifierRef StatBlock::set_modifier(StatModifierRef modifier) {
    // Taken before the store, as the size afterwards cannot tell an append from a replacement.
    const size_t before = _modifiers.size();
    if (!_modifiers.put(modifier)) {
        return nullptr;
    }
    // A replacement keeps its place but may be of another stat.
    _modifiers_changed(before);
    return modifier;
}

StatModifierRef StatBlock::get_modifier(std::string_view key) const {
    return _modifiers.find(key);
}

StatModifierRef StatBlock::get_or_create_modifier(const std::string& key, const std::string& stat,
                                                  const std::string& operation, const std::string& duration,
                                                  const Item* source_item, int64_t rule_index) {
    if (StatModifierRef existing = _modifiers.find(key)) {
        return existing;
    }
    // set_modifier refuses an empty key, so this can return null and callers must check.
    return set_modifier(StatModifier::make(key, stat, operation, 0.0, duration, source_item, rule_index));
}

StatModifierRef StatBlock::increment_modifier(const std::string& key, const std::string& stat,
                                              const std::string& operation, double amount,
                                              const std::string& duration, const Item* source_item,
                                              int64_t rule_index, int64_t stack_count) {
    StatModifierRef modifier =
        get_or_create_modifier(key, stat, operation, duration, source_item, rule_index);
    if (modifier) {
        modifier->add_stack_value(amount, stack_count);
    }
    return modifier;
}

StatModifierRef StatBlock::multiply_modifier(const std::string& key, const std::string& stat, double factor,
                                             const std::string& duration, const Item* source_item,
                                             int64_t rule_index, int64_t stack_count) {
    StatModifierRef modifier = _modifiers.find(key);
    if (!modifier) {
        // Starts at 1 rather than the 0 of get_or_create_modifier, so a new modifier stays neutral
        // even when `stack_count` is 0 and the multiplication below does nothing.
        modifier = set_modifier(
            StatModifier::make(key, stat, StatOperation::MULTIPLY, 1.0, duration, source_item, rule_index));
    }
    if (modifier) {
        modifier->multiply_stack_value(factor, stack_count);
    }
    return modifier;
}

StatModifierRef StatBlock::set_modifier_value(const std::string& key, const std::string& stat,
                                              const std::string& operation, double value,
                                              const std::string& duration, const Item* source_item,
                                              int64_t rule_index) {
    StatModifierRef modifier =
        get_or_create_modifier(key, stat, operation, duration, source_item, rule_index);
    if (!modifier) {
        return nullptr;
    }
    // An existing modifier keeps its stat, whatever `stat` says, and its place in the store, so
    // neither index nor stamp has to change. The two setters move that stat's count.
    modifier->set_operation(operation);
    modifier->set_value(value);
    modifier->duration = duration;
    if (source_item != nullptr) {
        modifier->source_item_id = source_item->id();
        modifier->source_catalog_id = source_item->catalog_id;
    }
    modifier->source_rule_index = rule_index;
    return modifier;
}

void StatBlock::remove_modifier(std::string_view key) {
    // An unknown key leaves epoch, stamp and index alone, so kept values stay usable.
    if (_modifiers.erase(key)) {
        StatEpoch::touch_all();
        _modifiers_stamp = _next_modifiers_stamp();
        _index.rebuild(_modifiers);
    }
}

void StatBlock::clear_modifiers_by_duration(std::string_view duration) {
    // The index is rebuilt once after all matches are gone, and not at all when none matched.
    if (_modifiers.erase_if([&](const StatModifier& modifier) { return modifier.duration == duration; }) >
        0) {
        StatEpoch::touch_all();
        _modifiers_stamp = _next_modifiers_stamp();
        _index.rebuild(_modifiers);
    }
}

// Takes a new stamp and moves the shared count even when the store was already empty.
void StatBlock::clear_runtime_modifiers() {
    _modifiers.clear();
    StatEpoch::touch_all();
    _modifiers_stamp = _next_modifiers_stamp();
    _index.rebuild(_modifiers);
}

std::vector<StatModifierRef> StatBlock::get_modifiers(std::string_view stat) const {
    std::vector<StatModifierRef> result;
    for (const StatModifierRef& modifier : _modifiers) {
        // Compares the text, so modifiers of unlisted stats such as "luck" are found too.
        if (stat.empty() || modifier->stat_id == stat) {
            result.push_back(modifier);
        }
    }
    return result;
}

std::shared_ptr<StatBlock> StatBlock::duplicate_for_runtime() const {
    auto copy = std::make_shared<StatBlock>();
    copy->_base_values = _base_values;
    // Places are indexes into `_base_values`, so the two must be copied together.
    copy->_places = _places;
    return copy;
}

std::shared_ptr<StatBlock> StatBlock::duplicate_with_modifiers() const {
    auto copy = duplicate_for_runtime();
    // Independent copies: stacking on the new block's modifiers leaves this block's values alone.
    copy->_modifiers = _modifiers.deep_copy();
    // Same stats at the same places.
    copy->_index = _index;
    // The stamp from construction stood for a block without modifiers, so another is taken once
    // they are in.
    copy->_modifiers_stamp = _next_modifiers_stamp();
    return copy;
}

}  // namespace game
