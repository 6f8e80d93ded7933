#include "game/run/offer_pool_service.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_context.h"

namespace game {

namespace {

struct Candidate {
    const ItemManifestEntry* entry = nullptr;
    double weight = 0.0;
};

}  // namespace

OfferPoolService::OfferPoolService(RunState* state, ItemsDatabase* catalogue)
    : OfferPoolService(state, catalogue, OfferPoolConfig::load(ItemsDatabase::OFFER_POOL_CONFIG_PATH)) {}

OfferPoolService::OfferPoolService(RunState* state, ItemsDatabase* catalogue, OfferPoolConfig pool_config)
    : run_state(state), database(catalogue), config(std::move(pool_config)) {}

bool OfferPoolService::is_once_offer_id(const std::string& catalog_id) {
    return std::any_of(ONCE_OFFER_CATALOG_IDS.begin(), ONCE_OFFER_CATALOG_IDS.end(),
                       [&](const char* id) { return catalog_id == id; });
}

std::vector<ItemManifestEntry> OfferPoolService::get_candidate_entries(OfferPool::Type pool,
                                                                       Item::Rarity min_rarity,
                                                                       Item::Rarity max_rarity,
                                                                       bool include_relics) const {
    const auto pool_number = static_cast<int64_t>(pool);
    const OfferPoolContext ctx(run_state, database, pool_number);
    std::vector<ItemManifestEntry> candidates;
    auto consider = [&](const std::vector<ItemManifestEntry>& entries) {
        for (const ItemManifestEntry& entry : entries) {
            if (entry.is_kind(ItemType::Type::BUCKET) || !config.has_pool(entry.catalog_id, pool_number)) {
                continue;
            }
            if (entry.rarity < static_cast<int64_t>(min_rarity) ||
                entry.rarity > static_cast<int64_t>(max_rarity)) {
                continue;
            }
            const int64_t owned = ctx.get_current_count(entry.catalog_id);
            if (entry.unique && owned > 0) {
                continue;
            }
            if (is_once_offer_id(entry.catalog_id) && (ctx.has_seen_once_offer_item(entry.catalog_id) ||
                                                       ctx.has_seen_item(entry.catalog_id) || owned > 0)) {
                continue;
            }
            if (entry.catalog_id == BOSTCO_CARD_CATALOG_ID && owned >= BOSTCO_CARD_MAX_COUNT) {
                continue;
            }
            if (!config.is_unlocked_by_rules(ctx, entry, pool_number)) {
                continue;
            }
            candidates.push_back(entry);
        }
    };
    consider(ItemsDatabase::get_ball_entries());
    consider(ItemsDatabase::get_peg_entries());
    if (include_relics) {
        consider(ItemsDatabase::get_relic_entries());
    }
    return candidates;
}

int64_t OfferPoolService::weighted_pick(const std::vector<double>& weights, eng::Rng& rng) {
    if (weights.empty()) {
        return -1;
    }
    double total = 0.0;
    for (double weight : weights) {
        total += weight;
    }
    const auto last = static_cast<int64_t>(weights.size()) - 1;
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
    return last;
}

std::vector<ItemRef> OfferPoolService::roll_items(OfferPool::Type pool, int64_t count,
                                                  Item::Rarity min_rarity, Item::Rarity max_rarity,
                                                  bool include_relics, eng::Rng* rng) {
    std::vector<ItemRef> result;
    const std::vector<ItemManifestEntry> entries =
        get_candidate_entries(pool, min_rarity, max_rarity, include_relics);
    if (entries.empty() || count <= 0) {
        return result;
    }
    eng::Rng& generator = rng != nullptr ? *rng : eng::Rng::global();
    const int64_t level = run_state != nullptr ? run_state->current_level : 1;
    const int64_t round = run_state != nullptr ? run_state->level_round : 1;
    std::vector<Candidate> candidates;
    candidates.reserve(entries.size());
    for (const ItemManifestEntry& entry : entries) {
        candidates.push_back(
            {&entry, config.get_rarity_weight(static_cast<int64_t>(pool), level, round, entry.rarity)});
    }
    const OfferPoolContext ctx(run_state, database, static_cast<int64_t>(pool));
    std::set<std::string> batch_uniques;
    std::unordered_map<std::string, int64_t> batch_counts;

    std::vector<const ItemManifestEntry*> valid;
    std::vector<double> weights;
    const int64_t attempts = count + static_cast<int64_t>(candidates.size());
    for (int64_t attempt = 0; attempt < attempts && static_cast<int64_t>(result.size()) < count; ++attempt) {
        valid.clear();
        weights.clear();
        for (const Candidate& candidate : candidates) {
            if (candidate.weight <= 0.0) {
                continue;
            }
            const std::string& id = candidate.entry->catalog_id;
            const int64_t in_batch = batch_counts.count(id) ? batch_counts[id] : 0;
            if (is_once_offer_id(id) && in_batch > 0) {
                continue;
            }
            if (id == BOSTCO_CARD_CATALOG_ID &&
                ctx.get_current_count(id) + in_batch >= BOSTCO_CARD_MAX_COUNT) {
                continue;
            }
            const bool repeat_unique = candidate.entry->unique && batch_uniques.count(id) > 0;
            valid.push_back(candidate.entry);
            weights.push_back(repeat_unique ? UNIQUE_REPEAT_WEIGHT : candidate.weight);
        }
        if (valid.empty()) {
            break;
        }
        int64_t picked = weighted_pick(weights, generator);
        const ItemManifestEntry* chosen = valid[static_cast<size_t>(picked)];
        if (chosen->unique && batch_uniques.count(chosen->catalog_id) > 0) {
            std::vector<const ItemManifestEntry*> fresh;
            std::vector<double> fresh_weights;
            for (size_t i = 0; i < valid.size(); ++i) {
                if (valid[i]->unique && batch_uniques.count(valid[i]->catalog_id) > 0) {
                    continue;
                }
                fresh.push_back(valid[i]);
                fresh_weights.push_back(weights[i]);
            }
            if (fresh.empty()) {
                break;
            }
            picked = weighted_pick(fresh_weights, generator);
            chosen = fresh[static_cast<size_t>(picked)];
        }
        const ItemRef definition = ItemsDatabase::load_entry(*chosen);
        if (!definition) {
            continue;
        }
        ItemRef offer = definition->clone_item();
        if (!offer) {
            continue;
        }
        result.push_back(std::move(offer));
        if (is_once_offer_id(chosen->catalog_id) && run_state != nullptr) {
            run_state->register_once_offer_item_seen(chosen->catalog_id);
        }
        ++batch_counts[chosen->catalog_id];
        if (chosen->unique) {
            batch_uniques.insert(chosen->catalog_id);
        }
    }
    return result;
}

}  // namespace game
