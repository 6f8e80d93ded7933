#pragma once

#include <memory>

#include "game/items/destroy_payout_event.h"
#include "game/items/item_rule.h"

namespace game {

class RuleContext;
class RuleTunables;

/// The base of the peg auras that count destroy payouts on the board: a payout counts unless it
/// is a ball destroy while `ball_destroy` is off or a peg destroy while `peg_destroy` is off. Its
/// kind, a blocked removal or a bonus copy do not matter.
class CountedPayoutRule : public ItemRule {
public:
    bool ball_destroy = true;
    bool peg_destroy = true;

    void describe_tunables(RuleTunables& tunables) override;

protected:
    CountedPayoutRule() = default;
    CountedPayoutRule(const CountedPayoutRule&) = default;

    /// The action's payout record when it counts, else null.
    std::shared_ptr<DestroyPayoutEvent> _counted_payout(const RuleContext& ctx) const;
};

}  // namespace game
