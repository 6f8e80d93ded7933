#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// Counts destroy payouts (balls, pegs or both) for the run; every `events_per_trigger`-th one
/// adds the x-effect step of `score_bonus` to every ball's score, for the rest of the run.
class AllItemScoreOnDestroyCounter : public RuleKind<AllItemScoreOnDestroyCounter>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "AllItemScoreOnDestroyCounter";
    static constexpr const char* DEFAULT_RULE_ID = "all_item_score_on_destroy_counter";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* MODIFIER_KEY = "all_item_score_on_destroy_counter";
    static constexpr const char* TEXT_KEY = "rule.all_item_score_on_destroy_counter";

    int64_t events_per_trigger = 10;
    double score_bonus = 1.0;
    bool ball_destroy = true;
    bool peg_destroy = true;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
