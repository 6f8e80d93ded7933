#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/dictionary.h"
#include "game/items/item.h"

namespace game {

class ItemsDatabase;
class RunState;

/// What one roll knows of the run, taken once at its start and handed to the unlock rules.
/// Pointers are not owned and live as long as the roll.
class OfferPoolContext {
public:
    /// Copies the run's counters and counts its owned items; `run_state` may be null.
    OfferPoolContext(RunState* run_state, const ItemsDatabase* database, int64_t pool);

    RunState* run_state = nullptr;
    const ItemsDatabase* database = nullptr;
    int64_t pool = 0;
    int64_t current_level = 1;
    int64_t level_round = 1;
    eng::Dictionary seen_permanent_item_counts;
    eng::Dictionary seen_once_offer_item_counts;
    /// Found by a catalogue id's text without making a string of it.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    /// Catalogue id -> owned now.
    std::unordered_map<std::string, int64_t, TextHash, std::equal_to<>> current_counts;

    bool has_seen_item(std::string_view catalog_id) const;
    bool has_seen_once_offer_item(std::string_view catalog_id) const;
    int64_t get_current_count(std::string_view catalog_id) const;
    /// Acquired catalogue ids whose manifest entry has the tag.
    int64_t get_seen_tag_count(Item::Tag tag) const;
};

}  // namespace game
