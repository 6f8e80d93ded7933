/*
 * Holds the two destroy switches and the filter that reads them, so subclasses share one test; an
 * override of describe_tunables must call this one to keep them tunable.
 */
#include "game/rules/destroy/counted_payout_rule.h"

#include "game/items/rules/rule_tunables.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void CountedPayoutRule::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("ball_destroy", &ball_destroy);
    tunables.add("peg_destroy", &peg_destroy);
}

std::shared_ptr<DestroyPayoutEvent> CountedPayoutRule::_counted_payout(const RuleContext& ctx) const {
    return RuleHelpers::counted_payout(ctx, ball_destroy, peg_destroy);
}

}  // namespace game
