#pragma once

#include <memory>

namespace game {

class BallActor;
class HitEvent;
class PegActor;

/// What the item model needs of the board's action runtime: the peg-hit entry point. The board
/// implements it; tests use a recording fake.
class BoardActions {
public:
    virtual ~BoardActions() = default;

    /// Enqueues the "peg_hit" action of one accepted contact. Does nothing when the peg, its item,
    /// the ball or its item is missing; resets the ball item's last-hit crit tracking otherwise.
    virtual void resolve_peg_hit_score(PegActor* peg, BallActor* ball, std::shared_ptr<HitEvent> hit) = 0;
};

}  // namespace game
