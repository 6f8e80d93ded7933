#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

/// A peg aura: while the peg is on the board every landing rolls `chance` (luck-adjusted) and on success is multiplied by `multiplier`. Each such peg rolls on its own.
class CriticalEyeAura : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "critical_eye_aura";

    int64_t chance = 17;
    double multiplier = 3.0;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<CriticalEyeAura>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "CriticalEyeAura"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;

    void on_bucket_land(RuleContext& ctx);

private:
    eng::Array _text_args(RuleContextView view) const;
};

}  // namespace game
