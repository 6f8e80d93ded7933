#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A ball that grows a tail every `hits_per_tail` valid hits: each tail adds `multiplier_gain` to
/// its multiplier for the rest of the run (a "run" modifier). Progress and tails live in the ball
/// item's rule state.
class CometTailMultiplierGrowth : public RuleKind<CometTailMultiplierGrowth> {
public:
    static constexpr const char* BINDING_ID = "comet_tail_multiplier_growth";
    static constexpr const char* RULE_CLASS = "CometTailMultiplierGrowth";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* VALUE_HITS_PER_TAIL = "hits_per_tail";
    static constexpr const char* VALUE_MULTIPLIER_GAIN = "multiplier_gain";
    static constexpr const char* STATE_PROGRESS = "progress";
    static constexpr const char* STATE_LAYERS = "layers";

    int64_t hits_per_tail = 25;
    double multiplier_gain = 0.25;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    int64_t _hits_per_tail(RuleContextView view) const;
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
