#pragma once

namespace game {

class Item;
class RunState;

/// Every price of the economy: an offer's purchase cost and the refund of a sale. Stateless;
/// prices are computed anew on every query, so a discount gained mid-visit shows at once.
/// Both arguments may be null: no item costs 0, no run state leaves out the run-wide modifiers.
class ShopPriceResolver {
public:
    ShopPriceResolver() = delete;

    /// The "shop_cost" stat from the item's `shop_cost`, with its own and the run's modifiers.
    static double get_base_cost(Item* item, const RunState* run_state);
    /// The base cost folded with every "shop_purchase_cost" modifier of the item and the run.
    static double get_purchase_cost(Item* item, const RunState* run_state);
    /// The purchase cost rounded up to a whole number, never below 0.
    static double get_rounded_purchase_cost(Item* item, const RunState* run_state);
    /// What was paid for the item when it was bought (0 or more), else its base cost, unrounded.
    static double get_sell_refund(Item* item, const RunState* run_state);
};

}  // namespace game
