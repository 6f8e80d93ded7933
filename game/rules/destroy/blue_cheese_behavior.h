#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg that takes itself out of the run at every round start, through the board's usual destroy
/// request, so guards and substitutes still get their say; a peg that survives asks again next
/// round.
class BlueCheeseBehavior : public RuleKind<BlueCheeseBehavior> {
public:
    static constexpr const char* BINDING_ID = "blue_cheese_behavior";
    static constexpr const char* RULE_CLASS = "BlueCheeseBehavior";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.blue_cheese_behavior";

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
