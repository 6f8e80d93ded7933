#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/run/offer_pool_rule.h"

namespace game {

/// Opens its targets from a stage of the run on (a level, and a round within that level).
class ProgressUnlockRule : public OfferPoolRule {
public:
    std::vector<std::string> target_catalog_ids;
    std::vector<int64_t> pools;
    int64_t min_current_level = 1;
    int64_t min_level_round = 1;

    bool is_unlocked(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                     int64_t pool) const override;
};

}  // namespace game
