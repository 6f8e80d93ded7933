#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg that turns a neighbour's imperishable charge into echo: each valid hit spends one charge
/// of a random adjacent peg that holds any and gives the hitting ball regeneration.
class AdjacentImperishableToBallRegeneration : public RuleKind<AdjacentImperishableToBallRegeneration> {
public:
    static constexpr const char* RULE_CLASS = "AdjacentImperishableToBallRegeneration";
    static constexpr const char* DEFAULT_RULE_ID = "adjacent_imperishable_to_ball_regeneration";
    static constexpr const char* BINDING_ID = "adjacent_imperishable_to_ball_regeneration";
    static constexpr const char* TEXT_KEY = "rule.adjacent_imperishable_to_ball_regeneration";

    int64_t layers_per_charge = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    int64_t _layers() const { return layers_per_charge < 1 ? 1 : layers_per_charge; }
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
