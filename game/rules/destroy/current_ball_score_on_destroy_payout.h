#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/destroy/counted_payout_rule.h"

namespace game {

class RuleContext;

/// A peg aura: every counted destroy payout on the board gives the ball that caused it
/// `score_bonus` run-long score.
class CurrentBallScoreOnDestroyPayout : public RuleKind<CurrentBallScoreOnDestroyPayout, CountedPayoutRule> {
public:
    static constexpr const char* BINDING_ID = "current_ball_score_on_destroy_payout";
    static constexpr const char* RULE_CLASS = "CurrentBallScoreOnDestroyPayout";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.current_ball_score_on_destroy_payout";
    static constexpr const char* FEEDBACK_KEY = FeedbackText::SCORE_GAIN;

    double score_bonus = 15.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(format_number(score_bonus))};
    }
};

}  // namespace game
