#pragma once

#include <memory>

#include "game/actions/gameplay_action.h"

namespace game {

class BallActor;
class BallItem;
class HitEvent;
class PegActor;
class RuleContext;

/// The follow-up hit the black hole and the supernova send to other pegs with the triggering
/// ball (the neutron star's pulse builds the same record on the board).
class SpaceChainHit {
public:
    SpaceChainHit() = delete;

    /// True for a peg a chain hit may reach: not the source peg, reachable by the board scans,
    /// and not the peg that generated the ball's item.
    static bool is_eligible(const PegActor* peg, const PegActor* source_peg, const BallItem* ball_item);
    /// A "peg_hit" on `target` with `ball`, one level deeper than `trigger`, its bump counts
    /// copied. With `settlement_item` the hit is scored as that ball and its event names it.
    static GameplayActionRef make(const RuleContext& ctx, const HitEvent& trigger, BallActor* ball,
                                  PegActor* target,
                                  const std::shared_ptr<BallItem>& settlement_item = nullptr);
};

}  // namespace game
