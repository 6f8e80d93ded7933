#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;
class RunState;

/// A ball that may break on any valid hit: a whole-percent chance, lowered by the run's luck,
/// ends its fire with an egg-shell break.
class RandomDestroyOnPegHit : public RuleKind<RandomDestroyOnPegHit> {
public:
    static constexpr const char* RULE_CLASS = "RandomDestroyOnPegHit";
    static constexpr const char* DEFAULT_RULE_ID = "random_destroy_on_peg_hit";
    static constexpr const char* BINDING_ID = "random_destroy_on_peg_hit";
    static constexpr const char* TEXT_KEY = "rule.random_destroy_on_peg_hit";
    static constexpr const char* VALUE_CHANCE = "chance";

    int64_t chance = 10;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

    /// The roll itself: never at 0 or below, always from 100; else luck-adjusted with a run, a
    /// plain 1..100 draw without one. Draws from the global generator.
    static bool roll_break(double chance, const RunState* run_state);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
