#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A relic that multiplies a landing whose bucket's preview score is a whole multiple of `divisor` (zero and
/// negative multiples too; a divisor of 0 never matches).
class BucketMultipleExtraMultiplier : public RuleKind<BucketMultipleExtraMultiplier> {
public:
    static constexpr const char* BINDING_ID = "bucket_multiple_extra_multiplier";
    static constexpr const char* RULE_CLASS = "BucketMultipleExtraMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.bucket_multiple_extra_multiplier";
    static constexpr const char* VALUE_DIVISOR = "divisor";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    int64_t divisor = 3;
    double multiplier = 1.5;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
