#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/item_rule.h"

namespace game {

/// A bucket that multiplies a landing by `multiplier_per_money_item` per owned MONEY item (no entry without one).
class OwnedMoneyItemBucketMultiplier : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "owned_money_item_bucket_multiplier";

    double multiplier_per_money_item = 35.0;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<OwnedMoneyItemBucketMultiplier>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "OwnedMoneyItemBucketMultiplier"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;
    bool offers_bucket_score_value() const override { return true; }
    double get_bucket_score_value() const override { return 0.0; }
    void on_bucket_land(RuleContext& ctx);
    /// Distinct MONEY items among the run's pool and the board's pegs; 0 without a run state.
    static int64_t owned_money_item_count(const RuleContext& ctx);
private:
    eng::Array _text_args(RuleContextView view, bool rich) const;
};

}  // namespace game
