#pragma once

#include <string_view>
#include <vector>

#include "game/items/item.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"

namespace game {

/// The one formula that turns a base value and a list of stat modifiers into a stat's value.
/// Stateless. No value is kept here (Item keeps its last reads): every read walks the item's modifiers and
/// the registry's of the stat anew (found through their stores' StatModifierIndex), reading each modifier's
/// fields as they are now, so a change of a field or a modifier shows in the next read.
///
/// Order: (base + flat adds + base x percent adds) x multiplies; an override (highest priority, the
/// later among equals) replaces that; then the result is clamped, the lower cap first, so when the
/// caps cross the lower cap wins only for results below it.
class StatResolver {
public:
    StatResolver() = delete;

    /// The effective stat of `item`: its base value (`fallback` when its block has none) resolved
    /// with the item's own modifiers of the stat, then the registry's matching ones. `fallback` for
    /// no item. Brings the item's base values up to date from its fields first.
    static double get_value(Item* item, std::string_view stat, const StatModifierRegistry* registry = nullptr,
                            double fallback = 0.0);
    /// get_value for a stat whose key the caller already holds (`stat` is its name; for OTHER the
    /// name is what is looked up).
    static double get_value(Item* item, StatKey key, std::string_view stat,
                            const StatModifierRegistry* registry, double fallback);
    /// True when a read of `key`, a listed stat no item writes from its fields, gives its fallback
    /// as the empty fold does (a finite fallback plus nothing): the item's block stands, holds no
    /// base value and no modifier of it, and the registry none. A reader that asks every hit may
    /// then skip the read (and the sync of the item's fields it starts with, which would change
    /// nothing this read sees); false whenever that is not so, or not known.
    /// Inline: every scoring rule of every hit asks it of a stat it names as a constant, which then
    /// leaves a few loads and compares.
    static bool reads_fallback(const Item* item, StatKey key, const StatModifierRegistry* registry) {
        if (item == nullptr || key == StatKey::OTHER || StatBlock::is_field_stat(key)) {
            return false;
        }
        // A block not made yet would be made by the read: left to it.
        const StatBlock* block = item->stat_block.get();
        return block != nullptr && !block->has_base_value(key) && block->modifier_index().of(key).empty() &&
               (registry == nullptr || registry->modifier_index().of(key).empty());
    }
    /// True when a registry modifier filed under `key` picks its items by their id or tags.
    static bool reads_item_identity(StatKey key, const StatModifierRegistry& registry);
    /// `base` resolved with `modifiers` in list order (missing entries skipped).
    static double resolve(double base, const std::vector<StatModifierRef>& modifiers);
    /// `base` resolved with `item`'s own modifiers of `stat` followed by the registry's matching ones,
    /// for callers that bring their own base (a bucket's preview score, a purchase price).
    static double resolve_for_item(double base, const Item* item, std::string_view stat,
                                   const StatModifierRegistry* registry);
    static double resolve_for_item(double base, const Item* item, StatKey key, std::string_view stat,
                                   const StatModifierRegistry* registry);
};

}  // namespace game
