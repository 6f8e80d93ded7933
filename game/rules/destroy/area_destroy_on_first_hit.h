#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// The bomb ball: a valid hit freezes it a moment, blows up every reachable peg within `radius`
/// of the hit peg for the rest of the round (the hit peg too), and ends the ball's fire. A ball
/// whose end is blocked flies on and explodes again at its next valid hit.
class AreaDestroyOnFirstHit : public RuleKind<AreaDestroyOnFirstHit> {
public:
    static constexpr const char* RULE_CLASS = "AreaDestroyOnFirstHit";
    static constexpr const char* DEFAULT_RULE_ID = "area_destroy_on_first_hit";
    static constexpr const char* BINDING_ID = "area_destroy_on_first_hit.hit";
    static constexpr const char* TEXT_KEY = "rule.area_destroy_on_first_hit";

    double radius = 120.0;
    /// Feedback keys.
    std::string feedback_text = FeedbackText::BLAST;
    std::string destroy_feedback_text = FeedbackText::GONE;
    double pause_seconds = 0.12;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
