#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A ball that adds hit score from its base whenever it hits a peg carrying the MINE tag itself.
class MineralBallHitScore : public RuleKind<MineralBallHitScore> {
public:
    static constexpr const char* BINDING_ID = "mineral_ball_hit_score";
    static constexpr const char* RULE_CLASS = "MineralBallHitScore";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.mineral_ball_hit_score";

    int64_t hit_score_layers = 2;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
