/*
 * Holds one shop's offers, which of them are sold, which one is free, and the rising price of a
 * refresh. `generate_offers` rebuilds the list and clears the sold and free marks, so
 * `set_one_offer_free` has to come after it. The checks only compare costs with the wallet; taking
 * the money is left to the caller.
 */
#include "game/run/shop_session.h"

#include <algorithm>

#include "game/items/run_state.h"
#include "game/run/offer_pool_service.h"
#include "game/run/shop_price_resolver.h"

namespace game {

ShopSession::ShopSession(RunState* state, OfferPoolService* service, double start_cost)
    : run_state(state),
      offer_pool_service(service),
      refresh_start_cost(start_cost),
      refresh_cost(start_cost) {}

void ShopSession::reset_refresh_cost() {
    refresh_cost = refresh_start_cost;
    // The count also feeds `max_offer_rarity`, so a reset narrows the rarities again.
    offer_refresh_count = 0;
}

// Level 2 and up allows MYTHIC whatever the round; below that, round 4 and up allows EPIC.
// Earlier, each refresh lifts the limit one step from COMMON until it stops at RARE. Without a run
// state, level and round count as 1.
Item::Rarity ShopSession::max_offer_rarity() const {
    const int64_t level = run_state != nullptr ? run_state->current_level : 1;
    const int64_t round = run_state != nullptr ? run_state->level_round : 1;
    if (level >= 2) {
        return Item::Rarity::MYTHIC;
    }
    if (round >= 4) {
        return Item::Rarity::EPIC;
    }
    const int64_t highest =
        std::min<int64_t>(static_cast<int64_t>(Item::Rarity::RARE),
                          static_cast<int64_t>(Item::Rarity::COMMON) + offer_refresh_count);
    return static_cast<Item::Rarity>(std::max<int64_t>(0, highest));
}

void ShopSession::generate_offers(int64_t count, eng::Rng* rng) {
    offer_items.clear();
    if (offer_pool_service != nullptr) {
        offer_items = offer_pool_service->roll_items(OfferPool::Type::SHOP, count, Item::Rarity::COMMON,
                                                     max_offer_rarity(), true, rng);
    }
    // Sized by what was rolled, not by `count`, so both lists share their indexes even if fewer
    // items come back.
    offer_sold.assign(offer_items.size(), false);
    free_offer_index = -1;
}

ItemRef ShopSession::get_offer(int64_t index) const {
    return _valid(index) ? offer_items[static_cast<size_t>(index)] : nullptr;
}

bool ShopSession::is_offer_sold(int64_t index) const {
    return index >= 0 && index < static_cast<int64_t>(offer_sold.size()) &&
           offer_sold[static_cast<size_t>(index)];
}

void ShopSession::mark_offer_sold(int64_t index) {
    if (index >= 0 && index < static_cast<int64_t>(offer_sold.size())) {
        offer_sold[static_cast<size_t>(index)] = true;
    }
}

double ShopSession::get_offer_cost(int64_t index) const {
    // With no free offer `free_offer_index` is -1, so an `index` of -1 would match it; `_valid` is
    // checked for that reason.
    if (index == free_offer_index && _valid(index)) {
        return 0.0;
    }
    return ShopPriceResolver::get_rounded_purchase_cost(get_offer(index).get(), run_state);
}

std::vector<double> ShopSession::get_offer_costs() const {
    std::vector<double> costs;
    costs.reserve(offer_items.size());
    for (size_t i = 0; i < offer_items.size(); ++i) {
        costs.push_back(get_offer_cost(static_cast<int64_t>(i)));
    }
    return costs;
}

bool ShopSession::can_buy_offer(int64_t index) const {
    // Must come before the price: an index without an offer costs 0, which an empty wallet could
    // pay.
    if (!_valid(index) || is_offer_sold(index)) {
        return false;
    }
    const double wallet = run_state != nullptr ? run_state->wallet_cash : 0.0;
    return wallet >= get_offer_cost(index);
}

bool ShopSession::can_refresh() const {
    const double wallet = run_state != nullptr ? run_state->wallet_cash : 0.0;
    return wallet >= refresh_cost;
}

// A start cost of 5 goes to 10, then 20. The higher count affects rarity at the next
// `generate_offers`.
void ShopSession::advance_refresh_cost() {
    refresh_cost *= 2.0;
    ++offer_refresh_count;
}

void ShopSession::set_one_offer_free(eng::Rng* rng) {
    // With no offers the range below would run from 0 to -1.
    if (offer_items.empty()) {
        return;
    }
    eng::Rng& generator = rng != nullptr ? *rng : eng::Rng::global();
    free_offer_index = generator.randi_range(0, static_cast<int64_t>(offer_items.size()) - 1);
}

}  // namespace game
