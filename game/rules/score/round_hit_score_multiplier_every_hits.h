#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A hit-score multiplier that grows with the valid hits of one player shot: 1 plus
/// `multiplier_per_layer` for every `hits_per_layer` hits, capped at `max_multiplier`; every
/// player launch starts it from 1 again.
class RoundHitScoreMultiplierEveryHits : public RuleKind<RoundHitScoreMultiplierEveryHits>,
                                         public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "RoundHitScoreMultiplierEveryHits";
    static constexpr const char* DEFAULT_RULE_ID = "round_hit_score_multiplier_every_hits";
    static constexpr const char* TEXT_KEY = "rule.round_hit_score_multiplier_every_hits";
    static constexpr const char* VALUE_HITS_PER_LAYER = "hits_per_layer";
    static constexpr const char* VALUE_MULTIPLIER_PER_LAYER = "multiplier_per_layer";
    static constexpr const char* VALUE_MAX_MULTIPLIER = "max_multiplier";

    int64_t hits_per_layer = 20;
    double multiplier_per_layer = 0.1;
    double max_multiplier = 9999.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_peg_hit(RuleContext& ctx);
    void on_player_launch_ready(RuleContext& ctx);

private:
    int64_t _hits_per_layer(RuleContextView context, const Item* target = nullptr) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
