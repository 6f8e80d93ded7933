#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// Cash gained on the board fills a reserve; every `cash_per_layer` of it (the rest carried
/// over) adds `multiplier_bonus` to every peg's hit-score multiplier and every ball's multiplier,
/// for the rest of the run. Cash from rewards or sales is not gained on the board and not counted.
class FederalReserveGrowth : public RuleKind<FederalReserveGrowth> {
public:
    static constexpr const char* RULE_CLASS = "FederalReserveGrowth";
    static constexpr const char* DEFAULT_RULE_ID = "federal_reserve_growth";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.federal_reserve_growth";
    static constexpr const char* VALUE_CASH_PER_LAYER = "cash_per_layer";
    static constexpr const char* VALUE_MULTIPLIER_BONUS = "multiplier_bonus";
    static constexpr const char* PEG_MODIFIER_KEY = "federal_reserve_hit_score_multiplier";
    static constexpr const char* BALL_MODIFIER_KEY = "federal_reserve_ball_multiplier";
    static constexpr const char* STATE_CASH_PROGRESS = "cash_progress";

    int64_t cash_per_layer = 20;
    double multiplier_bonus = 0.5;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_cash_gain(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
