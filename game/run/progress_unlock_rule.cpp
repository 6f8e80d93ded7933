/*
 * Compares level first, then round, with the stage that opens the listed entries.
 */
#include "game/run/progress_unlock_rule.h"

#include "game/run/item_manifest_entry.h"
#include "game/run/offer_pool_context.h"

namespace game {

bool ProgressUnlockRule::is_unlocked(const OfferPoolContext& ctx, const ItemManifestEntry& entry,
                                     int64_t pool) const {
    if (!contains(target_catalog_ids, entry.catalog_id) || !contains(pools, pool)) {
        return false;
    }
    // With minimum level 3 and round 2, level 3 round 1 is refused and level 4 round 1 passes.
    if (ctx.current_level > min_current_level) {
        return true;
    }
    return ctx.current_level == min_current_level && ctx.level_round >= min_level_round;
}

}  // namespace game
