#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The asteroid belt: a hit shatters the peg for the rest of the shot, and its destroy payout
/// pays the hitting ball a hit score of `hit_score_layers` layers. The ball is remembered as a
/// plain handle (RuleBallHandle), so a saved run never holds a live reference.
class AsteroidBeltBehavior : public RuleKind<AsteroidBeltBehavior> {
public:
    static constexpr const char* RULE_CLASS = "AsteroidBeltBehavior";
    static constexpr const char* DEFAULT_RULE_ID = "asteroid_belt_behavior";
    static constexpr const char* HIT_BINDING_ID = "asteroid_belt_behavior.hit";
    static constexpr const char* DESTROY_BINDING_ID = "asteroid_belt_behavior.destroy";
    static constexpr const char* TEXT_KEY = "rule.asteroid_belt_behavior";
    static constexpr const char* STATE_SOURCE_BALL = "source_ball";

    int64_t hit_score_layers = 20;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
