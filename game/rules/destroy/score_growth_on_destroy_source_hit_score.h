#pragma once

#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"
#include "game/rules/destroy/counted_payout_rule.h"

namespace game {

class RuleContext;

/// A peg aura that stores one layer per counted destroy payout ("layers") and spends them all on
/// the next valid hit on the board: each layer adds `hit_score_per_layer` hit-score layers of the
/// hitting ball's score to that one hit.
class ScoreGrowthOnDestroySourceHitScore
    : public RuleKind<ScoreGrowthOnDestroySourceHitScore, CountedPayoutRule>,
      public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "score_growth_on_destroy_source_hit_score";
    static constexpr const char* RULE_CLASS = "ScoreGrowthOnDestroySourceHitScore";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.score_growth_on_destroy_source_hit_score";
    static constexpr const char* CARD_TEXT_KEY = "rule.score_growth_on_destroy_source_hit_score.card";
    static constexpr const char* STATE_LAYERS = "layers";

    double hit_score_per_layer = 15.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_destroy_payout(RuleContext& ctx);
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* context) const override;
    /// The share of the ball's score one stored destroy adds, as the handler reads it.
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
