#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// Every destroy payout, of balls and of pegs, runs its payout rules `extra_triggers` more times
/// through bonus copies; copies never retrigger, so there are no chains.
class RetriggerDestroyPayout : public RuleKind<RetriggerDestroyPayout> {
public:
    static constexpr const char* RULE_CLASS = "RetriggerDestroyPayout";
    static constexpr const char* DEFAULT_RULE_ID = "retrigger_destroy_payout";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.retrigger_destroy_payout";

    int64_t extra_triggers = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
