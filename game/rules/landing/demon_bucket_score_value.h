#pragma once

#include <memory>
#include <string>

#include "game/rules/landing/bucket_score_value.h"

namespace game {

class RuleContext;

/// A demon bucket's score: a base plus a share per demon item, the count read from the run's
/// registry as the global modifier DEMON_ITEM_COUNT_STAT_ID (at least 1). Keeps the binding of
/// BucketScoreValue; its inherited `value` is never used.
class DemonBucketScoreValue : public RuleKind<DemonBucketScoreValue, BucketScoreValue> {
public:
    static constexpr const char* RULE_CLASS = "DemonBucketScoreValue";
    static constexpr const char* DEMON_ITEM_COUNT_STAT_ID = "demon_contract_item_count";

    double base_value = 0.0;
    double value_per_demon_item = 0.0;

    void describe_tunables(RuleTunables& tunables) override;

    void on_bucket_land_rule(RuleContext& ctx) override;
    /// The demon value; a null `registry` counts 1 demon item.
    double get_bucket_score_value(const StatModifierRegistry* registry) const override;

protected:
    double _resolved_value(RuleTextContext* context) const override;
    double _resolved_demon_value(const StatModifierRegistry* registry) const;
};

}  // namespace game
