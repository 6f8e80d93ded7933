#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// Adds hit score from the ball's base on every valid hit of its peg or by its ball (a peg or a ball may
/// carry it).
class CurrentBallScoreHitScore : public RuleKind<CurrentBallScoreHitScore> {
public:
    static constexpr const char* BINDING_ID = "current_ball_score_hit_score";
    static constexpr const char* RULE_CLASS = "CurrentBallScoreHitScore";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.current_ball_score_hit_score";

    int64_t hit_score_layers = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
