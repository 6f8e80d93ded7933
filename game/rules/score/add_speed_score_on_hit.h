#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/item_rule.h"

namespace game {

/// A peg whose every valid hit gives the hitting ball `speed_score_layers` more speed-score layers for the launch, with a floating text.
class AddSpeedScoreOnHit : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "add_speed_score_on_hit";

    int64_t speed_score_layers = 2;
    std::string feedback_text = "Speed Score";

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<AddSpeedScoreOnHit>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "AddSpeedScoreOnHit"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;
    void on_peg_hit(RuleContext& ctx);
private:
    eng::Array _text_args(RuleContextView view, bool rich) const;
};

}  // namespace game
