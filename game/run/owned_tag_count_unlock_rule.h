#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/run/offer_pool_rule.h"

namespace game {

/// Opens its targets once enough distinct acquired catalogue ids carry a tag.
class OwnedTagCountUnlockRule : public OfferPoolRule {
public:
    /// An Item::Tag number.
    int64_t trigger_tag = 0;
    int64_t min_count = 1;
    std::vector<std::string> target_catalog_ids;
    std::vector<int64_t> pools;

    bool is_unlocked(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                     int64_t pool) const override;
};

}  // namespace game
