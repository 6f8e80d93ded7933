#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class Item;
class RuleContext;

/// Shop purchases cost `rate` less of their base cost while the relic is equipped, or, for a
/// relic active in the bag, from its acquisition until it leaves the run. One replaced modifier
/// per relic, so equipping it again never deepens the discount.
class ShopDiscount : public RuleKind<ShopDiscount> {
public:
    static constexpr const char* RULE_CLASS = "ShopDiscount";
    static constexpr const char* DEFAULT_RULE_ID = "shop_discount";
    static constexpr const char* TEXT_KEY = "rule.shop_discount";
    static constexpr const char* VALUE_RATE = "rate";
    static constexpr const char* MODIFIER_KEY_PREFIX = "shop_discount_purchase_cost";
    static constexpr const char* LEGACY_MODIFIER_KEY = "legacy_shop_discount_purchase_cost";
    static constexpr const char* STAT_ID = "shop_purchase_cost";

    double rate = 0.15;

    /// "shop_discount_purchase_cost@<relic id>"; the bare prefix without an item or id.
    static std::string modifier_key(const Item* relic);

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_acquired(RuleContext& ctx);
    void on_equipped(RuleContext& ctx);
    void on_unequipped(RuleContext& ctx);

private:
    void _apply(RuleContext& ctx) const;
    void _remove(RuleContext& ctx) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
