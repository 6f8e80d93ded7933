#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/rules/echo/imperishable_grant_taker.h"

namespace game {

class RuleContext;

/// A relic that turns every imperishable grant to a ball into run-long ball score, before any
/// other taker sees it (priority -100): `score_per_charge` per charge taken.
class BallImperishableToBaseScore : public RuleKind<BallImperishableToBaseScore, ImperishableGrantTaker> {
public:
    static constexpr const char* BINDING_ID = "ball_imperishable_to_base_score";
    static constexpr const char* RULE_CLASS = "BallImperishableToBaseScore";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.ball_imperishable_to_base_score";
    static constexpr const char* VALUE_SCORE_PER_CHARGE = "score_per_charge";
    static constexpr int64_t PERMANENT_REPLACEMENT_PRIORITY = -100;

    double score_per_charge = 15.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_keyword_delta(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
