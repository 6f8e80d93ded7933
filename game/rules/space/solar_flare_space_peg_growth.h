#pragma once

#include <cstdint>

#include "game/items/item.h"
#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The solar flare ball: every valid hit scores `hit_score_layers` hit-score layers, and a hit on
/// a peg that carries `target_tag` itself raises that peg's multiplier for the rest of the run.
class SolarFlareSpacePegGrowth : public RuleKind<SolarFlareSpacePegGrowth> {
public:
    static constexpr const char* RULE_CLASS = "SolarFlareSpacePegGrowth";
    static constexpr const char* DEFAULT_RULE_ID = "solar_flare_space_peg_growth";
    static constexpr const char* BINDING_ID = "solar_flare_space_peg_growth";
    static constexpr const char* TEXT_KEY = "rule.solar_flare_space_peg_growth";
    static constexpr const char* VALUE_MULTIPLIER_GAIN = "multiplier_gain";
    static constexpr const char* MODIFIER_KEY = "solar_flare_space_peg_multiplier";

    int64_t hit_score_layers = 1;
    double multiplier_gain = 0.05;
    /// An Item::Tag by number or lower-case name; SPACE by default.
    std::string target_tag = "space";

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

private:
    Item::Tag _tag() const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
