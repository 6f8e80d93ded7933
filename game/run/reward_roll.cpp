/*
 * Picks the rarity ceiling from the level and leaves the draw to the offer pool service, which may
 * return fewer than REWARD_COUNT items.
 */
#include "game/run/reward_roll.h"

#include "game/run/offer_pool_service.h"

namespace game {

std::vector<ItemRef> RewardRoll::roll(OfferPoolService& offer_pool_service, int64_t current_level,
                                      int64_t level_round, eng::Rng* rng) {
    const Item::Rarity max_rarity = current_level <= 1 ? Item::Rarity::EPIC : Item::Rarity::MYTHIC;
    return offer_pool_service.roll_items(OfferPool::Type::REWARD, REWARD_COUNT, Item::Rarity::COMMON,
                                         max_rarity, true, rng);
}

}  // namespace game
