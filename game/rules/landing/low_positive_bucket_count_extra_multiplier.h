#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A relic that multiplies every landing while the loadout is isolated and fewer than `bucket_limit` buckets
/// of the field have a positive preview score.
class LowPositiveBucketCountExtraMultiplier : public RuleKind<LowPositiveBucketCountExtraMultiplier> {
public:
    static constexpr const char* BINDING_ID = "low_positive_bucket_count_extra_multiplier";
    static constexpr const char* RULE_CLASS = "LowPositiveBucketCountExtraMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.low_positive_bucket_count_extra_multiplier";
    static constexpr const char* VALUE_BUCKET_LIMIT = "bucket_limit";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    int64_t bucket_limit = 3;
    double multiplier = 60.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
