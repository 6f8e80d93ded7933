#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A peg aura that counts hits on the other minerals of the board (by their own MINE tag) and
/// pays `cash_per_trigger` every `cash_every_hits` of them.
class GoldMineralAura : public RuleKind<GoldMineralAura>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "GoldMineralAura";
    static constexpr const char* DEFAULT_RULE_ID = "gold_mineral_aura";
    static constexpr const char* TEXT_KEY = "rule.gold_mineral_aura.runtime";
    static constexpr const char* VALUE_CASH_EVERY_HITS = "cash_every_hits";
    static constexpr const char* STATE_HIT_PROGRESS = "hit_progress";

    int64_t cash_every_hits = 10;
    double cash_per_trigger = 1.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
