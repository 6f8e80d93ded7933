/*
 * Declares the round start rule that protects the pegs next to its owner; setup_rules binds
 * on_round_start, which reads the charges field each time it runs.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// At round start, gives every peg next to it on the grid imperishable charges.
class ObsidianAdjacentMineralImperishable : public RuleKind<ObsidianAdjacentMineralImperishable> {
public:
    static constexpr const char* RULE_CLASS = "ObsidianAdjacentMineralImperishable";
    static constexpr const char* DEFAULT_RULE_ID = "obsidian_adjacent_mineral_imperishable";
    static constexpr const char* TEXT_KEY = "rule.obsidian_adjacent_mineral_imperishable";

    // Charges given to each neighbour, not a total to split. It is tunable under the name
    // "charges" and is also the rule text's only argument.
    int64_t charges = 2;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
