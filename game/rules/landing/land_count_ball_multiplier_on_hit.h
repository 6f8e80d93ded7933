#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A peg that counts the landings it sees while on the board (x-effect layers each) and, on each
/// valid hit, gives the hitting ball "land_count" times `multiplier_per_land` extra multiplier
/// for the launch. The count lives in the peg item's rule state for the whole run.
class LandCountBallMultiplierOnHit : public RuleKind<LandCountBallMultiplierOnHit>, public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "land_count_ball_multiplier_on_hit";
    static constexpr const char* RULE_CLASS = "LandCountBallMultiplierOnHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.land_count_ball_multiplier_on_hit";
    static constexpr const char* VALUE_LAYERS_PER_LAND = "layers_per_land";
    static constexpr const char* VALUE_MULTIPLIER_PER_LAND = "multiplier_per_land";
    static constexpr const char* STATE_LAND_COUNT = "land_count";
    static constexpr const char* MODIFIER_KEY = "land_count_ball_multiplier";

    int64_t layers_per_land = 1;
    double multiplier_per_land = 0.05;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_bucket_land(RuleContext& ctx);
    void on_peg_hit(RuleContext& ctx);

private:
    int64_t _layers(RuleContextView view) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
