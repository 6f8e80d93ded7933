/*
 * Declares a peg rule with a single tunable, levels_per_round, which serves both as the step of
 * the level command committed at round end and as the number shown in the rule's text, so changing
 * it moves the effect and its description together.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// At each round end, raises every mineral of the board by `levels_per_round` levels.
class EmeraldRoundMineralLevel : public RuleKind<EmeraldRoundMineralLevel> {
public:
    static constexpr const char* RULE_CLASS = "EmeraldRoundMineralLevel";
    static constexpr const char* DEFAULT_RULE_ID = "emerald_round_mineral_level";
    static constexpr const char* TEXT_KEY = "rule.emerald_round_mineral_level";

    int64_t levels_per_round = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_round_end(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
