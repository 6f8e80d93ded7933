#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A peg whose every valid hit gives the hitting ball `speed_score_layers` more speed-score layers for the
/// launch, with a floating text.
class AddSpeedScoreOnHit : public RuleKind<AddSpeedScoreOnHit> {
public:
    static constexpr const char* BINDING_ID = "add_speed_score_on_hit";
    static constexpr const char* RULE_CLASS = "AddSpeedScoreOnHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.add_speed_score_on_hit";

    int64_t speed_score_layers = 2;
    /// A feedback key.
    std::string feedback_text = FeedbackText::SPEED_SCORE;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
