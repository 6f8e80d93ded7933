#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A peg aura that counts hits on the other gems of the board and, every `hits_per_level`, raises
/// `random_gems_per_trigger` random gems by one level.
class CrystalGemHitLevelRandom : public RuleKind<CrystalGemHitLevelRandom>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "CrystalGemHitLevelRandom";
    static constexpr const char* DEFAULT_RULE_ID = "crystal_gem_hit_level_random";
    static constexpr const char* TEXT_KEY = "rule.crystal_gem_hit_level_random";
    static constexpr const char* VALUE_HITS_PER_LEVEL = "hits_per_level";
    static constexpr const char* STATE_HIT_PROGRESS = "hit_progress";

    int64_t hits_per_level = 20;
    int64_t random_gems_per_trigger = 3;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
