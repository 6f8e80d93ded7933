#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/item_rule.h"

namespace game {

/// A ball that adds hit score from its base whenever it hits a peg carrying the MINE tag itself.
class MineralBallHitScore : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "mineral_ball_hit_score";

    int64_t hit_score_layers = 2;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<MineralBallHitScore>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "MineralBallHitScore"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;
    void on_peg_hit(RuleContext& ctx);
private:
    eng::Array _text_args(RuleContextView view, bool rich) const;
};

}  // namespace game
