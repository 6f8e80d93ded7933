#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// At each round start, sets every gem of the board to the rounded-up average gem level.
class AmethystRoundAverageGemLevel : public RuleKind<AmethystRoundAverageGemLevel> {
public:
    static constexpr const char* RULE_CLASS = "AmethystRoundAverageGemLevel";
    static constexpr const char* DEFAULT_RULE_ID = "amethyst_round_average_gem_level";
    static constexpr const char* TEXT_KEY = "rule.amethyst_round_average_gem_level";

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
