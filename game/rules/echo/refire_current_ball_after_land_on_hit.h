#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg that gives each ball that hits it one echo a round (split pieces of one ball share the
/// allowance). "granted_by_ball" maps per-ball keys to the echoes given this round.
class RefireCurrentBallAfterLandOnHit : public RuleKind<RefireCurrentBallAfterLandOnHit> {
public:
    static constexpr const char* BINDING_ID = "refire_current_ball_after_land_on_hit";
    static constexpr const char* RULE_CLASS = "RefireCurrentBallAfterLandOnHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.refire_current_ball_after_land_on_hit";
    static constexpr const char* STATE_GRANTED_BY_BALL = "granted_by_ball";

    int64_t max_echo_layers_per_ball = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);
    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(max_echo_layers_per_ball)};
    }
};

}  // namespace game
