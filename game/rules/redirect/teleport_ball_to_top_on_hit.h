#pragma once

#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A peg that sends the hitting ball back to the top of the board, with a chance and optional
/// limits per ball and per round; the last teleport a round allows also takes the peg off the
/// board for the round. "counts" and "round_total_count" are erased at round start.
class TeleportBallToTopOnHit : public RuleKind<TeleportBallToTopOnHit>, public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "teleport_ball_to_top_on_hit";
    static constexpr const char* RULE_CLASS = "TeleportBallToTopOnHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* VALUE_ROUND_TOTAL_LIMIT = "round_total_limit";
    static constexpr const char* STATE_COUNTS = "counts";
    static constexpr const char* STATE_ROUND_TOTAL_COUNT = "round_total_count";

    int64_t chance = 100;
    /// Below 0: no limit.
    int64_t per_ball_limit = -1;
    /// Below 0: no limit.
    int64_t round_total_limit = -1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_peg_hit(RuleContext& ctx);
    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
