#pragma once

#include <cstdint>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A ball that destroys every peg it hits for the rest of the round; each destroy credited to
/// it adds to its multiplier for the launch, twice as much while it is the only non-bomb ball.
class DestroyHitPegAddBallMultiplier : public RuleKind<DestroyHitPegAddBallMultiplier> {
public:
    static constexpr const char* RULE_CLASS = "DestroyHitPegAddBallMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = "destroy_hit_peg_add_ball_multiplier";
    static constexpr const char* TEXT_KEY = "rule.destroy_hit_peg_add_ball_multiplier";
    static constexpr const char* VALUE_MULTIPLIER_PER_PEG = "multiplier_per_peg";

    double multiplier_per_peg = 0.15;
    double solo_loadout_multiplier_scale = 2.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
