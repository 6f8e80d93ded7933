#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/item_rule.h"

namespace game {

/// A peg aura: a valid hit on a neighbouring peg of the same grid adds hit score from the ball's
/// base, credited to this peg, with a lightning between the two. Neighbours are read from the
/// rows of the peg container's layout (the stock rows when the container is no layout).
class AdjacentPegHitScore : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "adjacent_peg_hit_score";
    int64_t hit_score_layers = 2;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<AdjacentPegHitScore>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "AdjacentPegHitScore"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;
    void on_peg_hit(RuleContext& ctx);
private:
    eng::Array _text_args(RuleContextView view, bool rich) const;
};

}  // namespace game
