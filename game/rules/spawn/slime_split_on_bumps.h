#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The slime ball: every `hits_per_split`th hit splits off smaller clones that share its score,
/// multiplier and damage and fan out ahead of it, while the ball itself flies on unchanged.
class SlimeSplitOnBumps : public RuleKind<SlimeSplitOnBumps> {
public:
    static constexpr const char* RULE_CLASS = "SlimeSplitOnBumps";
    static constexpr const char* DEFAULT_RULE_ID = "slime_split_on_bumps";
    static constexpr const char* BINDING_ID = "slime_split_on_bumps";
    static constexpr const char* TEXT_KEY = "rule.slime_split_on_bumps";
    static constexpr const char* VALUE_HITS_PER_SPLIT = "hits_per_split";
    static constexpr const char* VALUE_SPLIT_LAYERS = "split_layers";
    static constexpr const char* STATE_PROGRESS = "progress";
    static constexpr double FAN_SPREAD = 1.1;
    static constexpr double SINGLE_SPREAD = 0.8;

    int64_t hits_per_split = 5;
    int64_t split_layers = 3;
    double spawn_radius = 18.0;
    double speed_ratio = 0.65;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    int64_t _hits(RuleContextView context) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
