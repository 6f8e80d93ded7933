/*
 * Declares a ball rule with one tunable number and one roll handler; the handler keeps no state of
 * its own between rolls.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A ball that brings `speed_score_layers` speed-score layers to every launch (added on each roll).
class SpeedScoreLayers : public RuleKind<SpeedScoreLayers> {
public:
    // Also serves as the default rule id, so changing this string changes both. The stat and
    // modifier names in the handler are separate literals.
    static constexpr const char* BINDING_ID = "speed_score_layers";
    static constexpr const char* RULE_CLASS = "SpeedScoreLayers";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.speed_score_layers";

    // Whole layers; the handler converts the count to double for the command.
    int64_t speed_score_layers = 2;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_ball_roll(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
