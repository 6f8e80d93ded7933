#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

/// A relic that multiplies a landing whose bucket's preview score is a whole multiple of `divisor` (zero and negative multiples too; a divisor of 0 never matches).
class BucketMultipleExtraMultiplier : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "bucket_multiple_extra_multiplier";
    static constexpr const char* VALUE_DIVISOR = "divisor";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    int64_t divisor = 3;
    double multiplier = 1.5;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<BucketMultipleExtraMultiplier>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "BucketMultipleExtraMultiplier"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;

    void on_bucket_land(RuleContext& ctx);

private:
    eng::Array _text_args(RuleContextView view) const;
};

}  // namespace game
