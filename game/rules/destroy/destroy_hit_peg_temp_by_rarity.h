#pragma once

#include <cstdint>
#include <string>

#include "game/items/item.h"
#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A ball that cuts down every peg it hits for the rest of the round; each destroy credited to
/// it multiplies its launch multiplier by a factor of the destroyed peg's rarity.
class DestroyHitPegTempByRarity : public RuleKind<DestroyHitPegTempByRarity> {
public:
    static constexpr const char* RULE_CLASS = "DestroyHitPegTempByRarity";
    static constexpr const char* DEFAULT_RULE_ID = "destroy_hit_peg_temp_by_rarity";
    static constexpr const char* TEXT_KEY = "rule.destroy_hit_peg_temp_by_rarity";
    static constexpr const char* ABSORB_VFX_ID = "peg.axe_absorb";

    double common_multiplier = 1.2;
    double rare_multiplier = 1.4;
    double epic_multiplier = 1.7;
    double mythic_multiplier = 2.5;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);
    /// The factor of a peg of that rarity.
    double rarity_factor(Item::Rarity rarity) const;

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
