/*
 * Opens a listed entry in a listed pool once the run's count for one tag reaches a minimum.
 */
#include "game/run/owned_tag_count_unlock_rule.h"

#include "game/run/item_manifest_entry.h"
#include "game/run/offer_pool_context.h"

namespace game {

bool OwnedTagCountUnlockRule::is_unlocked(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                                          int64_t pool) const {
    if (!contains(target_catalog_ids, entry.catalog_id) || !contains(pools, pool)) {
        return false;
    }
    // Tested before the cast, so only 0 to TAG_COUNT - 1 becomes a tag.
    if (trigger_tag < 0 || trigger_tag >= Item::TAG_COUNT) {
        return false;
    }
    return ctx.get_seen_tag_count(static_cast<Item::Tag>(trigger_tag)) >= min_count;
}

}  // namespace game
