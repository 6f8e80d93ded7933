#pragma once

#include <memory>

namespace game {

class BallItem;
class DestroyPayoutEvent;
class PegActor;
class PegItem;
class RuleContext;

/// What the two destroying ball rules share: the hit guard, the round destroy of the hit peg and
/// the test that a destroy payout is credited to the owner ball. Stateless.
class PegTransformHelpers {
public:
    struct Hit {
        std::shared_ptr<BallItem> ball;
        PegActor* peg = nullptr;
        std::shared_ptr<PegItem> peg_item;
    };

    /// The valid hit's ball and peg; `ball` is null when the hit does not qualify.
    static Hit hit_of(const RuleContext& ctx);
    /// Commits the destroy of the hit peg for the rest of the round, credited to the ball.
    static void destroy_for_round(RuleContext& ctx, const Hit& hit);
    /// The peg destroy payout credited to the owner ball, or null.
    static std::shared_ptr<DestroyPayoutEvent> owner_payout(const RuleContext& ctx,
                                                            std::shared_ptr<BallItem>* ball_out);
};

}  // namespace game
