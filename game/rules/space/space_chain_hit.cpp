/*
 * Decides whether a chain hit may reach a peg and builds the peg_hit action that carries it. The
 * class holds no state, and make returns the action without committing it or testing eligibility,
 * so both are up to the caller.
 */
#include "game/rules/space/space_chain_hit.h"

#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/support/board_peg_scan.h"

namespace game {

bool SpaceChainHit::is_eligible(const PegActor* peg, const PegActor* source_peg, const BallItem* ball_item) {
    if (peg == source_peg || !BoardPegScan::is_reachable(peg)) {
        return false;
    }
    // Without a ball item there is no generator to compare with, so a reachable peg passes.
    return ball_item == nullptr || !ball_item->is_generated_by(peg->peg_item().get());
}

GameplayActionRef SpaceChainHit::make(const RuleContext& ctx, const HitEvent& trigger, BallActor* ball,
                                      PegActor* target, const std::shared_ptr<BallItem>& settlement_item) {
    auto hit = HitEvent::make(ball, target, true, ctx.run_state);
    hit->is_chain_hit = true;
    // A trigger at depth 0 gives a chain hit at depth 1, which lets a rule stop at a depth limit.
    hit->effect_chain_depth = trigger.effect_chain_depth + 1;
    hit->bumps_this_fire = trigger.bumps_this_fire;
    hit->bumps_this_round = trigger.bumps_this_round;
    hit->bumps_highest_this_run = trigger.bumps_highest_this_run;
    hit->position = target->get_global_position();
    ActionPayload payload;
    payload.set("peg", ActionValue(target));
    payload.set("ball", ActionValue(ball));
    // The event and the payload must name the same settlement ball, or readers of one would score
    // a different item from readers of the other.
    if (settlement_item) {
        hit->ball_item = settlement_item;
        payload.set("settlement_ball_item", ActionValue(settlement_item));
        payload.set("ball_item", ActionValue(settlement_item));
    }
    payload.set("hit_event", ActionValue(hit));
    return GameplayAction::make("peg_hit", std::move(payload), ctx.source_for_owner());
}

}  // namespace game
