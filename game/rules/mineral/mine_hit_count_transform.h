#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A mine: after `hits_to_transform` hits it turns for good into a mineral of its own level,
/// kinds the run has not seen coming first.
class MineHitCountTransform : public RuleKind<MineHitCountTransform>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "MineHitCountTransform";
    static constexpr const char* DEFAULT_RULE_ID = "mine_hit_count_transform";
    static constexpr const char* TEXT_KEY = "rule.mine_hit_count_transform";
    static constexpr const char* VALUE_HITS_TO_TRANSFORM = "hits_to_transform";
    static constexpr const char* STATE_HIT_PROGRESS = "hit_progress";

    int64_t hits_to_transform = 10;
    /// Catalogue ids of the minerals it may become.
    std::vector<std::string> mineral_templates;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
