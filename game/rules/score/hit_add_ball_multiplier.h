/*
 * Declares a peg rule that raises the hitting ball's multiplier through a committed stat change
 * and shows the raised value at the ball.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg whose every valid hit adds `multiplier_bonus` to the hitting ball's multiplier for the launch.
class HitAddBallMultiplier : public RuleKind<HitAddBallMultiplier> {
public:
    static constexpr const char* BINDING_ID = "hit_add_ball_multiplier";
    static constexpr const char* RULE_CLASS = "HitAddBallMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.hit_add_ball_multiplier";
    // Key under which the hit and the description both resolve the bonus, with the field below as
    // the value passed in, so the text follows the same lookup as the effect.
    static constexpr const char* VALUE_MULTIPLIER_BONUS = "multiplier_bonus";
    double multiplier_bonus = 1.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
