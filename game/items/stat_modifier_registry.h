#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/keyed_store.h"
#include "game/items/stat_epoch.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_index.h"

namespace game {

class Item;

/// The run's run-wide stat modifiers, each applying to every item its target scope matches.
/// Owned by the run state (made on first need, lives for the run; the round snapshot holds an
/// independent copy). Rules also keep run-wide numbers here under well-known keys and read them
/// back with `get_global_modifier`. Keys keep their first-insertion order.
class StatModifierRegistry {
public:
    static constexpr const char* DEFAULT_SCOPE = "all";

    // A registry made or dropped may reuse another's address: no value kept for that one stands.
    StatModifierRegistry() { StatEpoch::touch_all(); }
    StatModifierRegistry(const StatModifierRegistry& other)
        : _modifiers(other._modifiers), _index(other._index) {
        StatEpoch::touch_all();
    }
    StatModifierRegistry& operator=(const StatModifierRegistry& other) {
        _modifiers = other._modifiers;
        _index = other._index;
        StatEpoch::touch_all();
        return *this;
    }
    ~StatModifierRegistry() { StatEpoch::touch_all(); }

    /// Stores the modifier under its key (in place when the key exists); null for none or an empty key.
    StatModifierRef set_global_modifier(StatModifierRef modifier);
    StatModifierRef get_global_modifier(std::string_view key) const;
    void remove_global_modifier(std::string_view key);

    /// The modifier under `key`, else a new one of value 0 with these fields, stored.
    StatModifierRef get_or_create_global_modifier(const std::string& key, const std::string& stat,
                                                  const std::string& operation,
                                                  const std::string& duration = StatDuration::GLOBAL_RUN,
                                                  const Item* source_item = nullptr, int64_t rule_index = -1,
                                                  const std::string& scope = DEFAULT_SCOPE);
    StatModifierRef increment_global_modifier(const std::string& key, const std::string& stat,
                                              const std::string& operation, double amount,
                                              const std::string& duration = StatDuration::GLOBAL_RUN,
                                              const Item* source_item = nullptr, int64_t rule_index = -1,
                                              const std::string& scope = DEFAULT_SCOPE,
                                              int64_t stack_count = 1);
    /// An absent key starts as a "multiply" modifier of value 1.
    StatModifierRef multiply_global_modifier(const std::string& key, const std::string& stat, double factor,
                                             const std::string& duration = StatDuration::GLOBAL_RUN,
                                             const Item* source_item = nullptr, int64_t rule_index = -1,
                                             const std::string& scope = DEFAULT_SCOPE,
                                             int64_t stack_count = 1);
    /// As StatBlock::set_modifier_value, and the scope is replaced too.
    StatModifierRef set_global_modifier_value(const std::string& key, const std::string& stat,
                                              const std::string& operation, double value,
                                              const std::string& duration = StatDuration::GLOBAL_RUN,
                                              const Item* source_item = nullptr, int64_t rule_index = -1,
                                              const std::string& scope = DEFAULT_SCOPE);

    void clear_modifiers_by_duration(std::string_view duration);
    void clear_all();
    /// A new registry with an independent copy of every modifier, same keys and order.
    std::shared_ptr<StatModifierRegistry> duplicate_with_modifiers() const;

    /// A new list of the modifiers of `stat` (any stat for "") whose scope matches `item`.
    std::vector<StatModifierRef> get_matching_modifiers(const Item* item, std::string_view stat = "") const;
    /// Every modifier in store order (for saves and the resolver).
    const KeyedStore<StatModifier>& global_modifiers() const { return _modifiers; }
    /// Where the modifiers of each stat stand in `global_modifiers()`.
    const StatModifierIndex& modifier_index() const { return _index; }

private:
    KeyedStore<StatModifier> _modifiers;
    StatModifierIndex _index;
};

}  // namespace game
