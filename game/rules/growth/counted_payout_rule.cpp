/*
 * Gives growth rules a shared filter for destroy payouts, with one switch for balls and one for
 * pegs.
 */
#include "game/rules/growth/counted_payout_rule.h"

#include "game/items/rules/rule_tunables.h"
#include "game/rules/rule_helpers.h"

namespace game {

void CountedPayoutRule::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("ball_destroy", &ball_destroy);
    tunables.add("peg_destroy", &peg_destroy);
}

// Null means "do not count this one": either the context has no payout event or its kind is
// switched off. With peg_destroy false, a peg payout gives null.
std::shared_ptr<DestroyPayoutEvent> CountedPayoutRule::_counted_payout(const RuleContext& ctx) const {
    std::shared_ptr<DestroyPayoutEvent> payout = RuleHelpers::payout_event(ctx);
    if (!payout || (payout->is_ball_destroy() && !ball_destroy) ||
        (payout->is_peg_destroy() && !peg_destroy)) {
        return nullptr;
    }
    return payout;
}

}  // namespace game
