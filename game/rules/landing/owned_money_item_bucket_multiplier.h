#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A bucket that multiplies a landing by `multiplier_per_money_item` per owned MONEY item (no entry without
/// one).
class OwnedMoneyItemBucketMultiplier : public RuleKind<OwnedMoneyItemBucketMultiplier> {
public:
    static constexpr const char* BINDING_ID = "owned_money_item_bucket_multiplier";
    static constexpr const char* RULE_CLASS = "OwnedMoneyItemBucketMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.owned_money_item_bucket_multiplier";

    double multiplier_per_money_item = 35.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_bucket_land(RuleContext& ctx);
    /// Distinct MONEY items among the run's pool and the board's pegs; 0 without a run state.
    static int64_t owned_money_item_count(const RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
