#pragma once

#include <string>

#include "engine/core/variant.h"
#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// Counts destroyed items carrying `food_tag` for the run; every `food_items_per_mark`-th one
/// adds the x-effect step of `score_per_layer` to every ball's score, for the rest of the run.
class FoodDestroyBallScoreAura : public RuleKind<FoodDestroyBallScoreAura>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "FoodDestroyBallScoreAura";
    static constexpr const char* DEFAULT_RULE_ID = "food_destroy_ball_score_aura";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* MODIFIER_KEY = "food_destroy_ball_score_aura";
    static constexpr const char* TEXT_KEY = "rule.food_destroy_ball_score_aura";

    double score_per_layer = 1.0;
    int64_t food_items_per_mark = 3;
    /// A tag name ("food") or number; an unknown one matches nothing.
    eng::Variant food_tag = eng::Variant("food");

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
