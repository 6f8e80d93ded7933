#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rng.h"
#include "game/items/item.h"

namespace game {

class OfferPoolService;

/// The three reward choices after a cleared round. Stateless.
class RewardRoll {
public:
    static constexpr int64_t REWARD_COUNT = 3;

    RewardRoll() = delete;

    /// COMMON to EPIC while `current_level` is 1 or less, COMMON to MYTHIC from level 2 on; relics
    /// included. GameState passes the "reward" stream of the level and round.
    static std::vector<ItemRef> roll(OfferPoolService& offer_pool_service, int64_t current_level,
                                     int64_t level_round, eng::Rng* rng);
};

}  // namespace game
