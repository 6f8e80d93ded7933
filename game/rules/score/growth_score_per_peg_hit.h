#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A ball whose score grows by `amount` for the rest of the run with every valid hit; the hit
/// that grows it is settled with the score before.
class GrowthScorePerPegHit : public RuleKind<GrowthScorePerPegHit> {
public:
    static constexpr const char* BINDING_ID = "growth_score_per_peg_hit";
    static constexpr const char* RULE_CLASS = "GrowthScorePerPegHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.growth_score_per_peg_hit";
    static constexpr const char* VALUE_AMOUNT = "amount";

    double amount = 2.0;
    /// A feedback key, filled with the growth.
    std::string feedback_text = FeedbackText::SCORE_GAIN;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool /*rich*/) const override {
        return eng::Array{eng::Variant(format_number(resolve_rule_real(context, VALUE_AMOUNT, amount)))};
    }
};

}  // namespace game
