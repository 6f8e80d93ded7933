#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A peg that breaks (for the shot) on every valid hit and scores more the more often it has
/// broken: each hit adds hit score from the ball's base with "destroy_count" times
/// `hit_score_layers_per_destroy` layers, the count kept in the peg item's rule state for the run.
class HitScorePerSelfDestroyCount : public RuleKind<HitScorePerSelfDestroyCount>, public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "hit_score_per_self_destroy_count";
    static constexpr const char* RULE_CLASS = "HitScorePerSelfDestroyCount";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* STATE_DESTROY_COUNT = "destroy_count";

    int64_t hit_score_layers_per_destroy = 3;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_peg_hit(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
