#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// At round start: on even rounds of a level every gem peg gains imperishable charges, on odd rounds every
/// ball (and every ball the round makes) gains echoes.
class EmeraldRoundStartAlternatingGuard : public RuleKind<EmeraldRoundStartAlternatingGuard> {
public:
    static constexpr const char* RULE_CLASS = "EmeraldRoundStartAlternatingGuard";
    static constexpr const char* DEFAULT_RULE_ID = "emerald_round_start_alternating_guard";
    static constexpr const char* TEXT_KEY = "rule.emerald_round_start_alternating_guard";

    int64_t peg_imperishable_charges = 1;
    int64_t ball_regeneration_layers = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
