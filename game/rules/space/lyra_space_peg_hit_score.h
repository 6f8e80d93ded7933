#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// Every valid hit on a SPACE peg scores the ball's base share of `hit_score_layers` layers.
class LyraSpacePegHitScore : public RuleKind<LyraSpacePegHitScore> {
public:
    static constexpr const char* RULE_CLASS = "LyraSpacePegHitScore";
    static constexpr const char* DEFAULT_RULE_ID = "lyra_space_peg_hit_score";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.lyra_space_peg_hit_score";

    int64_t hit_score_layers = 2;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
