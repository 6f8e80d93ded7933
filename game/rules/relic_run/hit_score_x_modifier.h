#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// While its relic is equipped every rule value resolved under "x_effect" (the steps and layers
/// that many rules read) is changed run-wide: `amount` added, or multiplied with "multiply".
/// The change lives in the run's rule value store, so a restored run keeps it without a new equip.
class HitScoreXModifier : public RuleKind<HitScoreXModifier> {
public:
    static constexpr const char* RULE_CLASS = "HitScoreXModifier";
    static constexpr const char* DEFAULT_RULE_ID = "hit_score_x_modifier";
    static constexpr const char* MODIFIER_KEY_PREFIX = "hit_score_x_modifier.";

    std::string operation = "flat_add";
    double amount = 2.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_equipped(RuleContext& ctx);
    void on_unequipped(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
