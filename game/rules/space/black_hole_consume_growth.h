#pragma once

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The black hole: a first-level hit swallows the ball, adds its score share and multiplier to
/// totals kept for the whole run, and bursts at once: every other eligible peg takes a chain hit
/// from a burst ball that carries everything absorbed so far.
class BlackHoleConsumeGrowth : public RuleKind<BlackHoleConsumeGrowth> {
public:
    static constexpr const char* RULE_CLASS = "BlackHoleConsumeGrowth";
    static constexpr const char* DEFAULT_RULE_ID = "black_hole_teleport_or_destroy";
    static constexpr const char* BINDING_ID = "black_hole_consume_growth";
    static constexpr const char* TEXT_KEY = "rule.black_hole_consume_growth";
    static constexpr const char* VALUE_SCORE_FACTOR = "score_factor";
    static constexpr const char* STANDARD_BALL_CATALOG_ID = "ball.standard";
    static constexpr const char* STATE_ABSORBED_SCORE = "absorbed_score";
    static constexpr const char* STATE_ABSORBED_MULTIPLIER = "absorbed_multiplier";
    static constexpr const char* STATE_ABSORBED_COUNT = "absorbed_count";

    double min_absorb_score = 1.0;
    double min_absorb_multiplier = 1.0;
    double score_factor = 0.1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

    /// The burst effect's size for a stored score: clamp(sqrt(score) * 4, 32, 96).
    static double event_horizon_hint(double stored_score);

private:
    double _score_factor(RuleContextView context) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
