#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"

namespace game {

/// One catalogue id's pool memberships in the offer pool configuration.
struct OfferPoolEntry {
    std::string catalog_id;
    /// OfferPool::Type numbers the id belongs to.
    std::vector<int64_t> pools;
    /// Pools in which the id is offered only while an unlock rule opens it.
    std::vector<int64_t> locked_in_pools;

    bool in_pool(int64_t pool) const;
    bool locked_in(int64_t pool) const;
    static OfferPoolEntry from_dictionary(const eng::Dictionary& data);
};

}  // namespace game
