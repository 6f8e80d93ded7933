/*
 * Chooses the items a pool offers. The catalogue is first filtered against the configuration and a
 * snapshot of the run; `get_candidate_entries` returns that list, while `roll_items` goes on to
 * weigh it by rarity and draw from it one offer at a time. Drawn candidates stay in play, so an
 * ordinary item may come up again within a batch, whereas once-only, capped and unique items are
 * held back by counters kept per batch. The snapshot is not refreshed during a roll, which is why
 * those counters are needed.
 */
#include "game/run/offer_pool_service.h"

#include <algorithm>

#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_context.h"

namespace game {

namespace {

// One candidate of a roll, with what the batch's limits ask of it worked out once: the roll
// looks at every candidate again for each offer it draws.
struct Candidate {
    // Not owned: it points into the catalogue's lists, which must stay unchanged while the roll
    // runs.
    const ItemManifestEntry* entry = nullptr;
    double weight = 0.0;
    bool once = false;
    bool capped = false;
    // Filled in only for the capped id, the one case that reads it; 0 for the others.
    int64_t owned = 0;
    /// Offers of its catalogue id drawn in this batch so far.
    int64_t in_batch = 0;
    /// Its catalogue id was drawn in this batch from a unique entry.
    bool unique_in_batch = false;
};

// The entries of the catalogue's process-wide lists that pass the candidate tests, in place.
std::vector<const ItemManifestEntry*> candidate_entries(const OfferPoolConfig& config,
                                                        const OfferPoolContext& ctx, int64_t pool_number,
                                                        Item::Rarity min_rarity, Item::Rarity max_rarity,
                                                        bool include_relics) {
    std::vector<const ItemManifestEntry*> candidates;
    auto consider = [&](const std::vector<ItemManifestEntry>& entries) {
        for (const ItemManifestEntry& entry : entries) {
            if (entry.is_kind(ItemType::Type::BUCKET)) {
                continue;
            }
            // An item the configuration does not list in this pool is never a candidate, whatever
            // its rarity. The entry found here is used again for the lock test below.
            const OfferPoolEntry* listed = config.get_entry(entry.catalog_id);
            if (listed == nullptr || !listed->in_pool(pool_number)) {
                continue;
            }
            // Both bounds are inclusive, so equal bounds select a single rarity.
            if (entry.rarity < static_cast<int64_t>(min_rarity) ||
                entry.rarity > static_cast<int64_t>(max_rarity)) {
                continue;
            }
            const int64_t owned = ctx.get_current_count(entry.catalog_id);
            if (entry.unique && owned > 0) {
                continue;
            }
            // Any trace of the id in the run rules it out: offered once, acquired earlier or owned
            // now.
            if (OfferPoolService::is_once_offer_id(entry.catalog_id) &&
                (ctx.has_seen_once_offer_item(entry.catalog_id) || ctx.has_seen_item(entry.catalog_id) ||
                 owned > 0)) {
                continue;
            }
            // Looks at owned copies alone; copies drawn in the same batch are added to them in
            // `roll_items`.
            if (entry.catalog_id == OfferPoolService::BOSTCO_CARD_CATALOG_ID &&
                owned >= OfferPoolService::BOSTCO_CARD_MAX_COUNT) {
                continue;
            }
            // Comes last because it may run through every rule, which is wasted on an entry
            // another test has already turned away.
            if (listed->locked_in(pool_number) && !config.is_unlocked_by_rules(ctx, entry, pool_number)) {
                continue;
            }
            candidates.push_back(&entry);
        }
    };
    // The order of these calls fixes the order of the candidates, and with it which one a given
    // random number lands on. Changing it changes the results of a seeded roll.
    consider(ItemsDatabase::get_ball_entries());
    consider(ItemsDatabase::get_peg_entries());
    if (include_relics) {
        consider(ItemsDatabase::get_relic_entries());
    }
    return candidates;
}

}  // namespace

OfferPoolService::OfferPoolService(RunState* state, ItemsDatabase* catalogue)
    : OfferPoolService(state, catalogue, OfferPoolConfig::load(ItemsDatabase::OFFER_POOL_CONFIG_PATH)) {}

OfferPoolService::OfferPoolService(RunState* state, ItemsDatabase* catalogue, OfferPoolConfig pool_config)
    : run_state(state), database(catalogue), config(std::move(pool_config)) {}

bool OfferPoolService::is_once_offer_id(const std::string& catalog_id) {
    // Compares a string with a C string, so the text counts and not the pointer.
    return std::any_of(ONCE_OFFER_CATALOG_IDS.begin(), ONCE_OFFER_CATALOG_IDS.end(),
                       [&](const char* id) { return catalog_id == id; });
}

// Returns copies that the caller may keep or change. Rarity weights play no part, so an entry
// listed here can still have weight 0 and never be drawn by `roll_items`.
std::vector<ItemManifestEntry> OfferPoolService::get_candidate_entries(OfferPool::Type pool,
                                                                       Item::Rarity min_rarity,
                                                                       Item::Rarity max_rarity,
                                                                       bool include_relics) const {
    const auto pool_number = static_cast<int64_t>(pool);
    const OfferPoolContext ctx(run_state, database, pool_number);
    std::vector<ItemManifestEntry> copies;
    for (const ItemManifestEntry* entry :
         candidate_entries(config, ctx, pool_number, min_rarity, max_rarity, include_relics)) {
        copies.push_back(*entry);
    }
    return copies;
}

// Returns a position in `weights`, or -1 when there are none. The target is a random share of the
// total, and the first running sum to reach it wins: with weights 1 and 3 and a random 0.5 the
// target is 2, the sums are 1 and 4, and position 1 is picked.
int64_t OfferPoolService::weighted_pick(const std::vector<double>& weights, eng::Rng& rng) {
    if (weights.empty()) {
        return -1;
    }
    double total = 0.0;
    for (double weight : weights) {
        total += weight;
    }
    const auto last = static_cast<int64_t>(weights.size()) - 1;
    // With nothing to weigh by, each position gets an equal chance.
    if (total <= 0.0) {
        return rng.randi_range(0, last);
    }
    const double target = rng.randf() * total;
    double running = 0.0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= target) {
            return static_cast<int64_t>(i);
        }
    }
    // Fallback for the case that no running sum reaches the target, so that a non-empty list still
    // yields a valid position.
    return last;
}

std::vector<ItemRef> OfferPoolService::roll_items(OfferPool::Type pool, int64_t count,
                                                  Item::Rarity min_rarity, Item::Rarity max_rarity,
                                                  bool include_relics, eng::Rng* rng) {
    std::vector<ItemRef> result;
    // One look at the run serves both the candidate tests and the batch's limits.
    const OfferPoolContext ctx(run_state, database, static_cast<int64_t>(pool));
    const std::vector<const ItemManifestEntry*> entries =
        candidate_entries(config, ctx, static_cast<int64_t>(pool), min_rarity, max_rarity, include_relics);
    if (entries.empty() || count <= 0) {
        return result;
    }
    // Passing a generator lets the caller repeat a roll from a seed; otherwise the draws advance
    // the global one.
    eng::Rng& generator = rng != nullptr ? *rng : eng::Rng::global();
    const int64_t level = run_state != nullptr ? run_state->current_level : 1;
    const int64_t round = run_state != nullptr ? run_state->level_round : 1;
    std::vector<Candidate> candidates;
    candidates.reserve(entries.size());
    for (const ItemManifestEntry* entry : entries) {
        Candidate candidate;
        candidate.entry = entry;
        // Level and round hold for the whole batch, so the weight is looked up once. A candidate
        // of weight 0 stays in the list but is passed over at each draw.
        candidate.weight = config.get_rarity_weight(static_cast<int64_t>(pool), level, round, entry->rarity);
        candidate.once = is_once_offer_id(entry->catalog_id);
        candidate.capped = entry->catalog_id == BOSTCO_CARD_CATALOG_ID;
        candidate.owned = candidate.capped ? ctx.get_current_count(entry->catalog_id) : 0;
        candidates.push_back(candidate);
    }

    std::vector<size_t> valid;
    std::vector<double> weights;
    // Room for the wanted offers plus one spare try per candidate: 3 offers from 10 candidates
    // allow 13 tries. A failed load or clone uses up a try, so without the bound an item that
    // keeps failing could hold the loop forever.
    const int64_t attempts = count + static_cast<int64_t>(candidates.size());
    for (int64_t attempt = 0; attempt < attempts && static_cast<int64_t>(result.size()) < count; ++attempt) {
        // Rebuilt for each try, because the previous draw may have closed a candidate or changed
        // its weight.
        valid.clear();
        weights.clear();
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& candidate = candidates[i];
            if (candidate.weight <= 0.0) {
                continue;
            }
            if (candidate.once && candidate.in_batch > 0) {
                continue;
            }
            // Owned and drawn copies share one limit: if the run is one copy short of it, the
            // first copy drawn closes the candidate.
            if (candidate.capped && candidate.owned + candidate.in_batch >= BOSTCO_CARD_MAX_COUNT) {
                continue;
            }
            const bool repeat_unique = candidate.entry->unique && candidate.unique_in_batch;
            // `valid` and `weights` grow together, so position k in one belongs to position k in
            // the other. The skips above must stay ahead of both.
            valid.push_back(i);
            weights.push_back(repeat_unique ? UNIQUE_REPEAT_WEIGHT : candidate.weight);
        }
        // Nothing is left to draw, so the batch ends with fewer offers than asked for.
        if (valid.empty()) {
            break;
        }
        const auto repeats_unique = [&](size_t index) {
            return candidates[index].entry->unique && candidates[index].unique_in_batch;
        };
        // The pick is a position in `valid`, not in `candidates`, and has to be translated. It
        // cannot be -1, as `valid` is not empty here.
        size_t chosen = valid[static_cast<size_t>(weighted_pick(weights, generator))];
        // A repeated unique item is not offered even when drawn: a second pick is made among the
        // others with their own weights. That pick takes a further random number, which shifts
        // later draws of a seeded roll.
        if (repeats_unique(chosen)) {
            std::vector<size_t> fresh;
            std::vector<double> fresh_weights;
            for (size_t i = 0; i < valid.size(); ++i) {
                if (repeats_unique(valid[i])) {
                    continue;
                }
                fresh.push_back(valid[i]);
                // Indexed by the position in `valid`, as the weights are, and not by the
                // candidate's number.
                fresh_weights.push_back(weights[i]);
            }
            // Only repeats remain. With a single unique candidate and a count of 3, the batch ends
            // after one offer.
            if (fresh.empty()) {
                break;
            }
            chosen = fresh[static_cast<size_t>(weighted_pick(fresh_weights, generator))];
        }
        const ItemManifestEntry& entry = *candidates[chosen].entry;
        const ItemRef definition = ItemsDatabase::load_entry(entry);
        // Neither this failure nor a failed clone touches the counters, so the same candidate may
        // be drawn again on the next try.
        if (!definition) {
            continue;
        }
        // Each offer is a clone, so two offers of one id do not share an object with each other or
        // with the definition.
        ItemRef offer = definition->clone_item();
        if (!offer) {
            continue;
        }
        result.push_back(std::move(offer));
        // Reported only after the offer exists, so a failed load does not use up the id. The
        // snapshot does not learn of it; `in_batch` prevents a second one in this batch.
        if (candidates[chosen].once && run_state != nullptr) {
            run_state->register_once_offer_item_seen(entry.catalog_id);
        }
        // The batch's limits go by catalogue id, whichever entry carries it.
        for (Candidate& candidate : candidates) {
            // If two entries carry one id, drawing either raises the count of both. The unique
            // mark is also set on both, but only an entry that is itself unique is held back by
            // it.
            if (candidate.entry->catalog_id == entry.catalog_id) {
                ++candidate.in_batch;
                candidate.unique_in_batch = candidate.unique_in_batch || entry.unique;
            }
        }
    }
    return result;
}

}  // namespace game
