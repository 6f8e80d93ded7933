#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "game/items/item.h"
#include "game/run/item_manifest_entry.h"
#include "game/run/offer_pool.h"
#include "game/run/offer_pool_config.h"

namespace game {

class ItemsDatabase;
class RunState;

/// Rolls the shop offers and the reward choices: applies the offer pool configuration to the
/// catalogue and the current run and returns new clones of the picked definitions.
///
/// Keeps only its configuration between rolls; everything else is read from the run when a
/// roll starts, and the one change it makes to the run is the record of offered once-per-run
/// items. GameState makes one per run, retry and restore; the pointers are not owned.
class OfferPoolService {
public:
    static constexpr std::array<const char*, 2> ONCE_OFFER_CATALOG_IDS = {"relic.sacrifice",
                                                                          "relic.bostco_card"};
    static constexpr const char* BOSTCO_CARD_CATALOG_ID = "relic.bostco_card";
    static constexpr int64_t BOSTCO_CARD_MAX_COUNT = 4;
    /// A unique already in the batch may only be drawn again by this weight (and is then re-picked).
    static constexpr double UNIQUE_REPEAT_WEIGHT = 1e-09;

    /// Loads the default configuration.
    OfferPoolService(RunState* run_state, ItemsDatabase* database);
    OfferPoolService(RunState* run_state, ItemsDatabase* database, OfferPoolConfig config);

    RunState* run_state = nullptr;
    ItemsDatabase* database = nullptr;
    OfferPoolConfig config;

    /// Up to `count` new clones for the pool; shorter when the pool runs short. Draws from `rng`,
    /// or from the process-wide generator without one.
    std::vector<ItemRef> roll_items(OfferPool::Type pool, int64_t count,
                                    Item::Rarity min_rarity = Item::Rarity::COMMON,
                                    Item::Rarity max_rarity = Item::Rarity::MYTHIC,
                                    bool include_relics = true, eng::Rng* rng = nullptr);
    /// The entries that pass the candidate tests, balls then pegs then (optionally) relics.
    std::vector<ItemManifestEntry> get_candidate_entries(OfferPool::Type pool,
                                                         Item::Rarity min_rarity = Item::Rarity::COMMON,
                                                         Item::Rarity max_rarity = Item::Rarity::MYTHIC,
                                                         bool include_relics = true) const;

    static bool is_once_offer_id(const std::string& catalog_id);
    /// The first index whose running sum reaches unit * total; a uniform index when the weights
    /// sum to 0 or less; the last index as the fallback. One draw either way; -1 for no weights.
    static int64_t weighted_pick(const std::vector<double>& weights, eng::Rng& rng);
};

}  // namespace game
