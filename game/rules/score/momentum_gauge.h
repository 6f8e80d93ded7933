/*
 * Declares a stateless relic rule that hooks into peg hits and scales their score by a tunable
 * factor.
 */
#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// Every valid hit's score is multiplied by `hit_score_multiplier`; copies multiply together.
class MomentumGauge : public RuleKind<MomentumGauge> {
public:
    static constexpr const char* RULE_CLASS = "MomentumGauge";
    static constexpr const char* DEFAULT_RULE_ID = "momentum_gauge";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.momentum_gauge";
    // Key under which the description resolves the factor; it has the same spelling as the
    // tunable's name.
    static constexpr const char* VALUE_HIT_SCORE_MULTIPLIER = "hit_score_multiplier";

    // A factor, not a bonus: 1.0 is neutral, and two copies at 2.0 give 4.
    double hit_score_multiplier = 2.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
