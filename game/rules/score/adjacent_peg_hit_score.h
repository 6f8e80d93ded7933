#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg aura: a valid hit on a neighbouring peg of the same grid adds hit score from the ball's
/// base, credited to this peg, with a lightning between the two. Neighbours are read from the
/// rows of the peg container's layout (the stock rows when the container is no layout).
class AdjacentPegHitScore : public RuleKind<AdjacentPegHitScore> {
public:
    static constexpr const char* BINDING_ID = "adjacent_peg_hit_score";
    static constexpr const char* RULE_CLASS = "AdjacentPegHitScore";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.adjacent_peg_hit_score";
    int64_t hit_score_layers = 2;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
