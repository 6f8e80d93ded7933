#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

/// A relic that multiplies every landing while the loadout is isolated and fewer than `bucket_limit` buckets of the field have a positive preview score.
class LowPositiveBucketCountExtraMultiplier : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "low_positive_bucket_count_extra_multiplier";
    static constexpr const char* VALUE_BUCKET_LIMIT = "bucket_limit";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    int64_t bucket_limit = 3;
    double multiplier = 60.0;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<LowPositiveBucketCountExtraMultiplier>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "LowPositiveBucketCountExtraMultiplier"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;

    void on_bucket_land(RuleContext& ctx);

private:
    eng::Array _text_args(RuleContextView view) const;
};

}  // namespace game
