/*
 * Works out shop prices in two passes through `StatResolver`: the base cost first, then the
 * purchase modifiers on top of it. A refund uses the recorded price and falls back on the base
 * cost alone, so purchase modifiers never enter it.
 */
#include "game/run/shop_price_resolver.h"

#include <algorithm>
#include <cmath>

#include "game/items/item.h"
#include "game/items/run_state.h"
#include "game/items/stat_id.h"
#include "game/items/stat_resolver.h"

namespace game {

namespace {

const StatModifierRegistry* run_registry(const RunState* run_state) {
    return run_state != nullptr ? run_state->stat_modifier_registry.get() : nullptr;
}

}  // namespace

double ShopPriceResolver::get_base_cost(Item* item, const RunState* run_state) {
    if (item == nullptr) {
        return 0.0;
    }
    return StatResolver::get_value(item, StatId::SHOP_COST, run_registry(run_state), item->shop_cost);
}

double ShopPriceResolver::get_purchase_cost(Item* item, const RunState* run_state) {
    if (item == nullptr) {
        return 0.0;
    }
    return StatResolver::resolve_for_item(get_base_cost(item, run_state), item, StatId::SHOP_PURCHASE_COST,
                                          run_registry(run_state));
}

double ShopPriceResolver::get_rounded_purchase_cost(Item* item, const RunState* run_state) {
    // 12.1 becomes 13, while -3.5 rounds up to -3 and is then raised to 0.
    return std::max(0.0, std::ceil(get_purchase_cost(item, run_state)));
}

double ShopPriceResolver::get_sell_refund(Item* item, const RunState* run_state) {
    if (item == nullptr) {
        return 0.0;
    }
    // A negative price stands for none recorded. 0 is a real price: an item got for nothing
    // refunds nothing.
    if (item->shop_purchase_price >= 0.0) {
        return item->shop_purchase_price;
    }
    return get_base_cost(item, run_state);
}

}  // namespace game
