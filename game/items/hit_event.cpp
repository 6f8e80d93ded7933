/*
 * Fills one contact record from whichever of ball, peg and run state are given; a missing one
 * leaves its fields at their defaults.
 */
#include "game/items/hit_event.h"

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"

namespace game {

std::shared_ptr<HitEvent> HitEvent::make(BallActor* ball, PegActor* peg, bool valid,
                                         const RunState* run_state) {
    auto hit = std::make_shared<HitEvent>();
    hit->valid = valid;
    hit->ball = ball;
    hit->peg = peg;
    if (ball != nullptr) {
        hit->ball_item = ball->item();
        hit->position = ball->get_global_position();
        hit->bumps_this_fire = ball->bumps_this_fire();
    }
    if (peg != nullptr) {
        hit->peg_item = peg->peg_item();
    }
    if (run_state != nullptr) {
        hit->bumps_this_round = run_state->bumps_this_round;
        hit->bumps_highest_this_run = run_state->bumps_highest_this_run;
    }
    // The count includes this contact, so 1 is a first hit and 2 already a chain. Without a ball
    // it is 0, hence no chain.
    hit->is_chain_hit = hit->bumps_this_fire > 1;
    hit->effect_chain_depth = 0;
    return hit;
}

}  // namespace game
