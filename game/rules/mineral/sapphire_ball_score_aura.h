#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/ball_base_score_share_source.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

/// Binds nothing: while its peg stands on the board, every rule that scores from a ball's base
/// counts `score_per_level` per sapphire level on top, credited to the sapphire.
class SapphireBallScoreAura : public RuleKind<SapphireBallScoreAura>,
                              public BallBaseScoreShareSource,
                              public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "SapphireBallScoreAura";
    static constexpr const char* DEFAULT_RULE_ID = "sapphire_ball_score_aura";
    static constexpr const char* TEXT_KEY = "rule.sapphire_ball_score_aura";

    double score_per_level = 3.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& /*registry*/, Item* /*owner*/, int64_t /*rule_index*/) override {}
    double get_hit_score_ball_base_bonus(RuleActionPort& context, PegItem& peg_item) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;
    /// max(1, level) x `score_per_level`.
    double bonus_for(const Item* owner) const;

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
