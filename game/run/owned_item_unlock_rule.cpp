/*
 * Decides whether seen trigger items open an entry for a pool; target, pool and minimum level must
 * match before any trigger is looked at.
 */
#include "game/run/owned_item_unlock_rule.h"

#include <algorithm>

#include "game/run/item_manifest_entry.h"
#include "game/run/offer_pool_context.h"

namespace game {

bool OwnedItemUnlockRule::is_unlocked(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                                      int64_t pool) const {
    if (!contains(target_catalog_ids, entry.catalog_id) || !contains(pools, pool) ||
        ctx.current_level < min_current_level) {
        return false;
    }
    auto seen = [&](const std::string& id) { return ctx.has_seen_item(id); };
    if (require_all_triggers) {
        // With no triggers listed all_of yields true and the targets open on level alone, while
        // any_of below yields false.
        return std::all_of(trigger_catalog_ids.begin(), trigger_catalog_ids.end(), seen);
    }
    return std::any_of(trigger_catalog_ids.begin(), trigger_catalog_ids.end(), seen);
}

}  // namespace game
