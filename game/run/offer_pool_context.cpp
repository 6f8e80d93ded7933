/*
 * Takes a snapshot of the run when built and answers counting questions from it, so that the tests
 * of one roll see the same state. The constructor does the copying; the questions only read the
 * copies, apart from the tag count, which also looks ids up in the item manifest.
 */
#include "game/run/offer_pool_context.h"

#include "game/items/run_state.h"
#include "game/run/items_database.h"

namespace game {

OfferPoolContext::OfferPoolContext(RunState* state, const ItemsDatabase* catalogue, int64_t pool_number)
    : run_state(state), database(catalogue), pool(pool_number) {
    // Without a run the header's defaults stand: level 1, round 1, nothing seen and nothing owned.
    if (run_state == nullptr) {
        return;
    }
    current_level = run_state->current_level;
    level_round = run_state->level_round;
    // Deep copies, so that a change to the run's counters during the roll does not reach the
    // snapshot.
    seen_permanent_item_counts = run_state->seen_permanent_item_counts.deep_copy();
    seen_once_offer_item_counts = run_state->seen_once_offer_item_counts.deep_copy();
    // Empty slots are passed over; two items with the same id make a count of 2.
    for (const ItemRef& item : run_state->item_pool) {
        if (item) {
            ++current_counts[item->catalog_id];
        }
    }
}

bool OfferPoolContext::has_seen_item(std::string_view catalog_id) const {
    // An id that was never recorded reads as 0 and so as not seen.
    return seen_permanent_item_counts.get(eng::Variant(catalog_id), 0).as_int() > 0;
}

bool OfferPoolContext::has_seen_once_offer_item(std::string_view catalog_id) const {
    return seen_once_offer_item_counts.get(eng::Variant(catalog_id), 0).as_int() > 0;
}

int64_t OfferPoolContext::get_current_count(std::string_view catalog_id) const {
    auto found = current_counts.find(catalog_id);
    return found != current_counts.end() ? found->second : 0;
}

// Counts distinct ids, not copies: with counts a = 3, b = 1 and c = 0, all carrying the tag, the
// result is 2. Ids without a manifest entry add nothing.
int64_t OfferPoolContext::get_seen_tag_count(Item::Tag tag) const {
    int64_t count = 0;
    for (const auto& counted : seen_permanent_item_counts) {
        if (counted.value().as_int() <= 0) {
            continue;
        }
        const ItemManifestEntry* entry = ItemsDatabase::get_entry_by_catalog_id(counted.key().as_string());
        if (entry != nullptr && entry->has_tag(tag)) {
            ++count;
        }
    }
    return count;
}

}  // namespace game
