#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/items/keyed_store.h"
#include "game/items/stat_epoch.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_index.h"

namespace game {

class Item;

/// One item's stats: base values (written from the item's fields on every read, Item::ensure_stat_block)
/// and the item's own keyed modifiers, which always apply to that item whatever their scope.
/// Owned by its item (`Item::stat_block`); rules reach it through the item's stat operations.
/// Base values and modifiers keep the order their keys were first stored in.
class StatBlock {
public:
    using BaseValue = std::pair<std::string, double>;

    /// The stats items write from their own fields before every read (Item::ensure_stat_block).
    using FieldStat = StatKey;

    // A block made or dropped may reuse another's address: no value kept for that one stands.
    StatBlock() : _modifiers_stamp(_next_modifiers_stamp()) { StatEpoch::touch_all(); }
    StatBlock(const StatBlock&) = delete;
    StatBlock& operator=(const StatBlock&) = delete;
    ~StatBlock() { StatEpoch::touch_all(); }

    void set_base_value(std::string_view stat, double value);
    /// The listed stats some item kind writes from its own fields (`Item::_sync_base_stats_to_block`);
    /// a kind that syncs another stat lists it here too.
    static constexpr bool is_field_stat(StatKey stat) {
        switch (stat) {
            case StatKey::MULTIPLIER:
            case StatKey::SHOP_COST:
            case StatKey::UPGRADE_COST:
            case StatKey::SCORE:
            case StatKey::DAMAGE:
            case StatKey::HEALTH:
            case StatKey::BUCKET_SCORE:
            case StatKey::BUCKET_CASH:
                return true;
            default:
                return false;
        }
    }

    /// set_base_value under a listed key (not OTHER) that `is_field_stat` names: what an item
    /// kind's field sync writes.
    /// The item tells kept reads of a field it changed (Item::_sync_field).
    void set_field_value(StatKey stat, double value) {
        assert(is_field_stat(stat));
        _store_listed_value(stat, value);
    }
    /// set_base_value under any listed key (not OTHER).
    void set_listed_value(StatKey stat, double value) {
        // Set outright, the value may differ from the item's field the next sync writes back.
        StatEpoch::touch_all();
        _store_listed_value(stat, value);
    }
    /// The stored base value of a listed key (not OTHER), else `fallback`: no name is compared.
    double get_base_value(StatKey stat, double fallback) const {
        const int32_t place = _places[static_cast<size_t>(stat)];
        return place >= 0 ? _base_values[static_cast<size_t>(place)].second : fallback;
    }
    /// The stored base value, else `fallback`.
    double get_base_value(std::string_view stat, double fallback = 0.0) const;
    /// True when a listed key (not OTHER) holds a base value.
    bool has_base_value(StatKey stat) const { return _places[static_cast<size_t>(stat)] >= 0; }
    bool has_base_value(std::string_view stat) const;
    /// Every base value in first-insertion order (for saves).
    const std::vector<BaseValue>& base_values() const { return _base_values; }

    /// Stores the modifier under its key, replacing one with that key in place, and returns it;
    /// null (nothing stored) for a missing modifier or an empty key.
    StatModifierRef set_modifier(StatModifierRef modifier);
    StatModifierRef get_modifier(std::string_view key) const;
    /// The modifier under `key`; when there is none, a new one of value 0 is made and stored.
    /// An existing modifier keeps its stat, operation, duration and source.
    StatModifierRef get_or_create_modifier(const std::string& key, const std::string& stat,
                                           const std::string& operation,
                                           const std::string& duration = StatDuration::RUN,
                                           const Item* source_item = nullptr, int64_t rule_index = -1);
    /// Get or create, then `add_stack_value(amount, stack_count)`.
    StatModifierRef increment_modifier(const std::string& key, const std::string& stat,
                                       const std::string& operation, double amount,
                                       const std::string& duration = StatDuration::RUN,
                                       const Item* source_item = nullptr, int64_t rule_index = -1,
                                       int64_t stack_count = 1);
    /// The modifier under `key`, or a new "multiply" one of value 1; then
    /// `multiply_stack_value(factor, stack_count)`.
    StatModifierRef multiply_modifier(const std::string& key, const std::string& stat, double factor,
                                      const std::string& duration = StatDuration::RUN,
                                      const Item* source_item = nullptr, int64_t rule_index = -1,
                                      int64_t stack_count = 1);
    /// Get or create, then set operation, value and duration outright; a given source item
    /// replaces the recorded source; the rule index is always replaced; stacks stay.
    StatModifierRef set_modifier_value(const std::string& key, const std::string& stat,
                                       const std::string& operation, double value,
                                       const std::string& duration = StatDuration::RUN,
                                       const Item* source_item = nullptr, int64_t rule_index = -1);

    void remove_modifier(std::string_view key);
    /// Removes every modifier whose duration text equals `duration` exactly.
    void clear_modifiers_by_duration(std::string_view duration);
    /// Removes every modifier.
    void clear_runtime_modifiers();

    /// A new list of the modifiers of `stat` (of every stat for ""), in store order; shared, not copies.
    std::vector<StatModifierRef> get_modifiers(std::string_view stat = "") const;
    /// The modifiers in store order, without making a list (the resolver reads through this).
    const KeyedStore<StatModifier>& modifiers() const { return _modifiers; }
    /// Where the modifiers of each stat stand in `modifiers()`.
    const StatModifierIndex& modifier_index() const { return _index; }
    /// Moves to a value no block has had whenever a modifier is stored, replaced or removed, and
    /// differs between any two blocks: while it reads the same, this very block holds the very
    /// modifiers it held then, each under the key it had (a stored key never changes). A reader
    /// may keep a stored modifier by pointer, with its block's stamp, and write it in place.
    uint64_t modifiers_stamp() const { return _modifiers_stamp; }

    /// A new block with a copy of the base values and no modifiers.
    std::shared_ptr<StatBlock> duplicate_for_runtime() const;
    /// A new block with a copy of the base values and an independent copy of every modifier.
    std::shared_ptr<StatBlock> duplicate_with_modifiers() const;

private:
    void _store_listed_value(StatKey stat, double value) {
        // Every stat read syncs the item's fields first: once placed, a field is one store.
        const int32_t place = _places[static_cast<size_t>(stat)];
        if (place >= 0) {
            _base_values[static_cast<size_t>(place)].second = value;
            return;
        }
        _place_value(stat, value);
    }
    /// set_listed_value for a key not placed yet: stored, its place then learned.
    void _place_value(StatKey stat, double value);
    /// Called after every change of `_modifiers`' entries; `before` is the size it had.
    void _modifiers_changed(size_t before);
    /// A stamp never handed out before, to any block.
    static uint64_t _next_modifiers_stamp();

    static constexpr std::array<int32_t, STAT_KEY_COUNT> make_unplaced() {
        std::array<int32_t, STAT_KEY_COUNT> places{};
        places.fill(-1);
        return places;
    }

    std::vector<BaseValue> _base_values;
    /// Where each listed stat stands in `_base_values`, -1 until first written (OTHER never is).
    /// Entries are never removed or reordered, so a place stays right for the block's life and in
    /// its copies.
    std::array<int32_t, STAT_KEY_COUNT> _places = make_unplaced();
    KeyedStore<StatModifier> _modifiers;
    StatModifierIndex _index;
    uint64_t _modifiers_stamp;
};

}  // namespace game
