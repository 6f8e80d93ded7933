#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/item_rule.h"

namespace game {

/// A ball that brings `speed_score_layers` speed-score layers to every launch (added on each roll).
class SpeedScoreLayers : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "speed_score_layers";

    int64_t speed_score_layers = 2;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<SpeedScoreLayers>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "SpeedScoreLayers"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;
    void on_ball_roll(RuleContext& ctx);
private:
    eng::Array _text_args(RuleContextView view, bool rich) const;
};

}  // namespace game
