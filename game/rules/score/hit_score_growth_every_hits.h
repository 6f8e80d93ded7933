#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// Valid hits fill a counter for the run; every `hits_per_bonus` of them raise a stored bonus by
/// `score_bonus_per_trigger`, which every later valid hit adds as hit score.
class HitScoreGrowthEveryHits : public RuleKind<HitScoreGrowthEveryHits>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "HitScoreGrowthEveryHits";
    static constexpr const char* DEFAULT_RULE_ID = "hit_score_growth_every_hits";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.hit_score_growth_every_hits";
    static constexpr const char* VALUE_HITS_PER_BONUS = "hits_per_bonus";
    static constexpr const char* VALUE_SCORE_BONUS = "score_bonus";

    int64_t hits_per_bonus = 10;
    double score_bonus_per_trigger = 1.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_peg_hit(RuleContext& ctx);

private:
    int64_t _hits_per_bonus(RuleContextView context, const Item* target = nullptr) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
