#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/rules/relic_run/consume_on_acquire_rule.h"

namespace game {

class RuleContext;

/// A relic spent the moment it is acquired: every bucket's score is multiplied for the rest of
/// the run, and the relic leaves the run without ever being equipped. Two acquisitions add into
/// one run-wide factor (x2 twice is x4, x2 then x3 is x5).
class AcquiredBucketValueMultiplierConsume
    : public RuleKind<AcquiredBucketValueMultiplierConsume, ConsumeOnAcquireRule> {
public:
    static constexpr const char* RULE_CLASS = "AcquiredBucketValueMultiplierConsume";
    static constexpr const char* DEFAULT_RULE_ID = "acquired_bucket_value_multiplier_consume";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* MODIFIER_KEY = "acquired_bucket_value_multiplier_consume";
    static constexpr const char* TEXT_KEY = "rule.acquired_bucket_value_multiplier_consume";

    double multiplier = 2.0;

    void describe_tunables(RuleTunables& tunables) override;

private:
    void _spend(RuleContext& ctx, const ActionSourceRef& source) override;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
