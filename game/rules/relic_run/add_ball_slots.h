#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// While its relic is equipped the run has `amount` more ball slots. Equip and unequip both use
/// the configured amount, so they always cancel out, even where the slots are clamped.
class AddBallSlots : public RuleKind<AddBallSlots> {
public:
    static constexpr const char* RULE_CLASS = "AddBallSlots";
    static constexpr const char* DEFAULT_RULE_ID = "add_ball_slots";
    static constexpr const char* TEXT_KEY = "rule.add_ball_slots";
    static constexpr const char* VALUE_AMOUNT = "amount";

    int64_t amount = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_equipped(RuleContext& ctx);
    void on_unequipped(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
