#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/items/keyed_store.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier.h"

namespace game {

/// Where the modifiers of each stat stand in a store, so that a read walks only the modifiers of
/// the stat it wants, in store order, and compares no names. Kept by the store's owner (StatBlock,
/// StatModifierRegistry), which tells it of every change of the store's entries; a modifier's
/// stat, like its key, does not change while it is stored (every other field is read live).
class StatModifierIndex {
public:
    using Positions = std::span<const uint32_t>;

    /// The positions of the modifiers filed under `key`, ascending (store order).
    Positions of(StatKey key) const {
        const std::vector<uint32_t>& positions = _by_key[static_cast<size_t>(key)];
        return {positions.data(), positions.size()};
    }

    /// The store grew by one entry, at its end.
    void appended(const KeyedStore<StatModifier>& store) {
        const size_t at = store.size() - 1;
        _by_key[static_cast<size_t>(stat_key_of(store.entries()[at]->stat_id))].push_back(
            static_cast<uint32_t>(at));
    }

    /// Files every entry anew: after a replacement, a removal or a copy.
    void rebuild(const KeyedStore<StatModifier>& store) {
        for (std::vector<uint32_t>& positions : _by_key) {
            positions.clear();
        }
        const std::vector<StatModifierRef>& entries = store.entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            _by_key[static_cast<size_t>(stat_key_of(entries[i]->stat_id))].push_back(
                static_cast<uint32_t>(i));
        }
    }

private:
    std::array<std::vector<uint32_t>, STAT_KEY_COUNT> _by_key;
};

}  // namespace game
