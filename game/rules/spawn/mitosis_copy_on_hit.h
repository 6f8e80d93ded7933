#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The mitosis peg: a hit by a ball that may be copied removes the peg for the rest of the
/// round, and its destroy payout spawns temporary copies of that ball, which cannot be copied
/// again. The hitting ball is remembered as a plain handle (RuleBallHandle), so a saved run never
/// holds a live reference.
class MitosisCopyOnHit : public RuleKind<MitosisCopyOnHit> {
public:
    static constexpr const char* RULE_CLASS = "MitosisCopyOnHit";
    static constexpr const char* DEFAULT_RULE_ID = "mitosis_copy_on_hit";
    static constexpr const char* HIT_BINDING_ID = "mitosis_copy_on_hit.hit";
    static constexpr const char* PAYOUT_BINDING_ID = "mitosis_copy_on_hit.destroy";
    static constexpr const char* TEXT_KEY = "rule.mitosis_copy_on_hit";
    static constexpr const char* VALUE_COPY_LAYERS = "copy_layers";
    static constexpr const char* STATE_SOURCE_BALL = "source_ball";

    int64_t copy_layers = 1;
    double effect_chance_scale_multiplier = 0.5;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
