#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/peg_actor.h"

namespace game {

class BallItem;
class PegItem;
class RunState;

/// One ball-peg contact, handed to the rules in a "peg_hit" action's payload. Links the two
/// actors without owning them (a freed actor reads as none) and shares their items.
class HitEvent {
public:
    /// The peg accepted the contact as a hit.
    bool valid = true;
    ActorLink<BallActor> ball;
    std::shared_ptr<BallItem> ball_item;
    ActorLink<PegActor> peg;
    std::shared_ptr<PegItem> peg_item;
    /// The ball's position at the contact; unset without a ball.
    eng::Vector2 position = eng::Vector2::unset();
    /// Pegs the ball has hit since it was put into play, this one included.
    int64_t bumps_this_fire = 0;
    int64_t bumps_this_round = 0;
    int64_t bumps_highest_this_run = 0;
    /// A hit that follows another: the ball's second or later contact, or a relayed hit.
    bool is_chain_hit = false;
    /// How many relays stand between this hit and a real contact.
    int64_t effect_chain_depth = 0;

    /// The record of one contact: the items from the actors, the ball's position and bump count,
    /// the run's two bump counters (0 without a run state), a chain hit past the first bump,
    /// depth 0. Relays set `is_chain_hit` and the depth themselves afterwards.
    static std::shared_ptr<HitEvent> make(BallActor* ball, PegActor* peg, bool valid,
                                          const RunState* run_state = nullptr);
};

using HitEventRef = std::shared_ptr<HitEvent>;

}  // namespace game
