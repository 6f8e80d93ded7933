#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rng.h"
#include "game/items/item.h"

namespace game {

class OfferPoolService;
class RunState;

/// The offers of the current shop visit: what is on sale, what is sold, which offer is free and
/// what the next refresh costs. Owned by GameState (one per run, remade on retry and restore);
/// the offers are clones owned here and never enter the run themselves: a purchase adds a
/// further clone. Indexes are those of the current offer list; callers pass valid ones.
class ShopSession {
public:
    static constexpr int64_t SHOP_OFFER_COUNT = 6;
    static constexpr double SHOP_REFRESH_START_COST = 5.0;

    /// Neither pointer is owned.
    ShopSession(RunState* run_state, OfferPoolService* offer_pool_service,
                double refresh_start_cost = SHOP_REFRESH_START_COST);

    RunState* run_state = nullptr;
    OfferPoolService* offer_pool_service = nullptr;
    double refresh_start_cost = SHOP_REFRESH_START_COST;
    std::vector<ItemRef> offer_items;
    std::vector<bool> offer_sold;
    int64_t free_offer_index = -1;
    double refresh_cost = SHOP_REFRESH_START_COST;
    int64_t offer_refresh_count = 0;

    bool has_offers() const { return !offer_items.empty(); }
    void reset_refresh_cost();
    /// Replaces the offers with up to `count` SHOP items in the current rarity window; clears the
    /// sold flags and the free offer.
    void generate_offers(int64_t count, eng::Rng* rng);
    /// The highest rarity the offers may have now (the lowest is always COMMON).
    Item::Rarity max_offer_rarity() const;
    ItemRef get_offer(int64_t index) const;
    bool is_offer_sold(int64_t index) const;
    void mark_offer_sold(int64_t index);
    /// 0 for the free offer, else the rounded purchase cost.
    double get_offer_cost(int64_t index) const;
    std::vector<double> get_offer_costs() const;
    bool can_buy_offer(int64_t index) const;
    bool can_refresh() const;
    /// Doubles the refresh cost and counts the refresh.
    void advance_refresh_cost();
    /// One index drawn uniformly from every offer, sold or not; nothing without offers.
    void set_one_offer_free(eng::Rng* rng);

private:
    bool _valid(int64_t index) const {
        return index >= 0 && index < static_cast<int64_t>(offer_items.size());
    }
};

}  // namespace game
