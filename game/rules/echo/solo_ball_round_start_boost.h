#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A relic for a loadout of one ball (bomb balls aside): at the first launch readiness of each
/// round it gives that ball imperishable charges, echo and a hit-score multiplier for the round.
/// "boost_applied_this_round" is erased at round start.
class SoloBallRoundStartBoost : public RuleKind<SoloBallRoundStartBoost> {
public:
    static constexpr const char* BINDING_ID = "solo_ball_launch_boost";
    static constexpr const char* RULE_CLASS = "SoloBallRoundStartBoost";
    static constexpr const char* DEFAULT_RULE_ID = "solo_ball_round_start_boost";
    static constexpr const char* TEXT_KEY = "rule.solo_ball_round_start_boost";
    static constexpr const char* VALUE_IMPERISHABLE_CHARGES = "imperishable_charges";
    static constexpr const char* VALUE_REGENERATION_LAYERS = "regeneration_layers";
    static constexpr const char* VALUE_HIT_SCORE_MULTIPLIER = "hit_score_multiplier";
    static constexpr const char* STATE_APPLIED = "boost_applied_this_round";
    /// After every conversion relic.
    static constexpr int64_t OWN_GRANT_PRIORITY = 1000;

    int64_t imperishable_charges = 4;
    int64_t regeneration_layers = 4;
    double hit_score_multiplier = 4.0;
    /// A feedback key; empty shows nothing.
    std::string feedback_text;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_launch_ready(RuleContext& ctx);
    void on_round_start(RuleContext& ctx);
    /// Gives what is left of the boost's own imperishable grant once the conversions have run.
    void on_own_grant_applied(RuleContext& ctx);

private:
    int64_t _resolved_count(RuleContextView view, const char* key, int64_t base) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
