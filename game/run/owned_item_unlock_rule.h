#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/run/offer_pool_rule.h"

namespace game {

/// Opens its targets once trigger items were acquired in this run (any one, or all of them).
class OwnedItemUnlockRule : public OfferPoolRule {
public:
    std::vector<std::string> trigger_catalog_ids;
    std::vector<std::string> target_catalog_ids;
    std::vector<int64_t> pools;
    bool require_all_triggers = false;
    int64_t min_current_level = 1;

    bool is_unlocked(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                     int64_t pool) const override;
};

}  // namespace game
