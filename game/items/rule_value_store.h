#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "game/items/keyed_store.h"
#include "game/items/rule_value_modifier.h"

namespace game {

class Item;
class ItemRule;

/// The run's rule value modifiers, through which rules read their tunables so that other rules,
/// keywords and relics can change them for the run, the round or the launch. Owned by the run
/// state (made on first use); round snapshots take `duplicate_runtime` copies. Keys keep their
/// first-insertion order; storing an existing key replaces the modifier in place.
class RuleValueStore {
public:
    /// Stores the modifier under its key; null (nothing stored) for none or an empty key.
    RuleValueModifierRef set_modifier(RuleValueModifierRef modifier);
    /// `RuleValueModifier::make`, then `set_modifier`.
    RuleValueModifierRef add_modifier(const std::string& key, const Item* target_item, const ItemRule* rule,
                                      const std::string& value_key, const std::string& operation,
                                      double value,
                                      const std::string& duration = RuleValueModifier::DURATION_RUN,
                                      const Item* source_item = nullptr,
                                      const ItemRule* source_rule = nullptr, int64_t priority = 0);
    RuleValueModifierRef get_modifier(std::string_view key) const { return _modifiers.find(key); }
    void remove_modifier(std::string_view key) { _modifiers.erase(key); }

    /// `base` changed by the matching modifiers, by its kind: a Float32Array and an Array resolve
    /// each number under "<value_key>.<index>" (an Array keeps its other elements), an int
    /// resolves as a real rounded half away from zero, a real as a real; anything else comes back
    /// unchanged. `item` and `rule` may be null (then only unfiltered modifiers match).
    eng::Variant resolve(const eng::Variant& base, const Item* item, const ItemRule* rule,
                         std::string_view value_key) const;
    /// One real under one key: (base + flat adds) x multiplies, or the winning override.
    double resolve_real(double base, const Item* item, const ItemRule* rule,
                        std::string_view value_key) const;

    /// Removes every modifier whose duration text equals `duration`.
    void clear_modifiers_by_duration(std::string_view duration);
    /// Removes the modifiers made by `source_item` (by id) and/or `source_rule` (by rule id);
    /// with neither given every modifier goes. Returns how many were removed.
    size_t clear_modifiers_by_source(const Item* source_item, const ItemRule* source_rule = nullptr);

    /// A new store with a deep copy of every modifier, same keys, same order.
    std::shared_ptr<RuleValueStore> duplicate_runtime() const;

    /// Every modifier in store order (for saves and launch snapshots).
    const KeyedStore<RuleValueModifier>& modifiers() const { return _modifiers; }
    size_t size() const { return _modifiers.size(); }

private:
    KeyedStore<RuleValueModifier> _modifiers;
};

}  // namespace game
