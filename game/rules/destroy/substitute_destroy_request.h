#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The substitute peg: it takes the destroy of any other peg on the board upon itself (the first
/// substitute in board order takes it; a handed-on request is never handed on again), shows a
/// pulse from the spared peg to itself, and gains imperishable charges at every player launch.
class SubstituteDestroyRequest : public RuleKind<SubstituteDestroyRequest> {
public:
    static constexpr const char* BINDING_ID = "substitute_destroy_request";
    static constexpr const char* RULE_CLASS = "SubstituteDestroyRequest";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.substitute_destroy_request";
    static constexpr const char* SUBSTITUTE_REDIRECT_PULSE_VFX = "peg.substitute_redirect_pulse";

    int64_t launch_charges = 6;
    bool player_launch_only = true;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_redirect(RuleContext& ctx);
    void on_redirect_pulse(RuleContext& ctx);
    void on_ball_dropped(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(launch_charges)};
    }
};

}  // namespace game
