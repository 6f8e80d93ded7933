#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/item_rule.h"

namespace game {

/// A peg whose every valid hit adds `multiplier_bonus` to the hitting ball's multiplier for the launch.
class HitAddBallMultiplier : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "hit_add_ball_multiplier";
    static constexpr const char* VALUE_MULTIPLIER_BONUS = "multiplier_bonus";
    double multiplier_bonus = 1.0;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<HitAddBallMultiplier>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "HitAddBallMultiplier"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;
    void on_peg_hit(RuleContext& ctx);
private:
    eng::Array _text_args(RuleContextView view, bool rich) const;
};

}  // namespace game
