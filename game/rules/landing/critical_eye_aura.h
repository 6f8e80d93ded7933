#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg aura: while the peg is on the board every landing rolls `chance` (luck-adjusted) and on success is
/// multiplied by `multiplier`. Each such peg rolls on its own.
class CriticalEyeAura : public RuleKind<CriticalEyeAura> {
public:
    static constexpr const char* BINDING_ID = "critical_eye_aura";
    static constexpr const char* RULE_CLASS = "CriticalEyeAura";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.critical_eye_aura";

    int64_t chance = 17;
    double multiplier = 3.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
