/*
 * Reads one id's pool lists from its configuration record and answers by linear search whether a
 * pool number is in them.
 */
#include "game/run/offer_pool_entry.h"

#include <algorithm>

namespace game {

namespace {

std::vector<int64_t> read_pools(const eng::Variant& value) {
    std::vector<int64_t> pools;
    for (const eng::Variant& pool : value.as_array()) {
        // Elements that are not numbers are dropped, the rest keep their order.
        if (pool.is_number()) {
            pools.push_back(pool.as_int());
        }
    }
    return pools;
}

}  // namespace

bool OfferPoolEntry::in_pool(int64_t pool) const {
    return std::find(pools.begin(), pools.end(), pool) != pools.end();
}

// Independent of `in_pool`: a pool named only in the locked list does not make the id a member, so
// callers test membership first.
bool OfferPoolEntry::locked_in(int64_t pool) const {
    return std::find(locked_in_pools.begin(), locked_in_pools.end(), pool) != locked_in_pools.end();
}

OfferPoolEntry OfferPoolEntry::from_dictionary(const eng::Dictionary& data) {
    OfferPoolEntry entry;
    entry.catalog_id = data.get("catalog_id").str();
    entry.pools = read_pools(data.get("pools"));
    entry.locked_in_pools = read_pools(data.get("locked_in_pools"));
    return entry;
}

}  // namespace game
