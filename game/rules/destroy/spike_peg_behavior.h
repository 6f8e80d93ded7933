#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The spike peg: a valid hit scores a fixed multiple of the ball's base score as the hit's score
/// and then breaks the ball (a ball immune to peg destroys keeps the score and flies on).
class SpikePegBehavior : public RuleKind<SpikePegBehavior> {
public:
    static constexpr const char* RULE_CLASS = "SpikePegBehavior";
    static constexpr const char* DEFAULT_RULE_ID = "spike_peg_behavior";
    static constexpr const char* BINDING_ID = "spike_peg_behavior";
    static constexpr const char* TEXT_KEY = "rule.spike_peg_behavior";

    int64_t hit_score_layers = 30;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
