/*
 * Spends the relic by drawing half of the run's other relics, committing a removal for each, and
 * then committing one command against a bucket kind in the deck. The whole draw is finished before
 * the first removal is committed, so the pool is not changed while it is being read.
 */
#include "game/rules/relic_run/acquired_remove_bucket_catalog_consume.h"

#include <vector>

#include "engine/core/rng.h"
#include "game/actions/commands/remove_buckets_from_deck_command.h"
#include "game/actions/commands/remove_item_command.h"
#include "game/actions/rule_context.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"

namespace game {

void AcquiredRemoveBucketCatalogConsume::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("bucket_catalog_id", &bucket_catalog_id);
}

void AcquiredRemoveBucketCatalogConsume::_spend(RuleContext& ctx, const ActionSourceRef& source) {
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    std::vector<ItemRef> candidates;
    if (ctx.run_state != nullptr) {
        // The owner is ruled out by pointer and by id, so another object with the owner's id is no
        // candidate either.
        for (const ItemRef& item : ctx.run_state->item_pool) {
            if (item && item != owner && dynamic_cast<const RelicItem*>(item.get()) != nullptr &&
                (!owner || item->id() != owner->id())) {
                candidates.push_back(item);
            }
        }
    }
    // Integer division rounds down: five other relics lose two, a single one loses none.
    const size_t to_remove = candidates.size() / 2;
    std::vector<ItemRef> picked;
    if (to_remove > 0) {
        // Made only when something leaves, so acquiring it with one other relic moves no stream.
        eng::Rng rng = ctx.run_state->make_content_rng(RANDOM_STREAM);
        for (size_t i = 0; i < to_remove; ++i) {
            const auto index =
                static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(candidates.size()) - 1));
            picked.push_back(candidates[index]);
            // Erasing the drawn entry narrows the next draw: with four candidates the ranges are 0
            // to 3, then 0 to 2.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    for (const ItemRef& relic : picked) {
        ctx.commit_command(RemoveItemCommand::make(relic, source));
    }
    ctx.commit_command(RemoveBucketsFromDeckCommand::make(bucket_catalog_id, source));
}

}  // namespace game
