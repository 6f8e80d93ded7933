/*
 * Gives the destroying ball rules one way to qualify a hit, to commit the peg's destroy and to
 * recognise a payout that belongs to the owner ball. A rule passes the result of hit_of to
 * destroy_for_round, and calls owner_payout later from its payout handler.
 */
#include "game/rules/destroy/peg_transform_helpers.h"

#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

PegTransformHelpers::Hit PegTransformHelpers::hit_of(const RuleContext& ctx) {
    Hit hit;
    if (!RuleHelpers::valid_hit(ctx)) {
        return hit;
    }
    const ActionTargetRef target = ctx.primary_peg();
    PegActor* peg = target ? target->peg.get() : nullptr;
    std::shared_ptr<PegItem> item = peg != nullptr ? peg->peg_item() : nullptr;
    if (!item) {
        return hit;
    }
    // The ball is filled in only after the peg's item is found, so callers need to test nothing
    // but the ball.
    hit.ball = RuleHelpers::ball_item(ctx);
    hit.peg = peg;
    hit.peg_item = std::move(item);
    return hit;
}

void PegTransformHelpers::destroy_for_round(RuleContext& ctx, const Hit& hit) {
    auto command = DestroyPegCommand::make(hit.peg, "round", ctx.source_for_owner());
    command->source_kind = static_cast<int64_t>(PegDestroyEvent::Source::BALL);
    command->source_item = hit.ball;
    command->source_ball = RuleHelpers::ball_node(ctx);
    // The hit peg is both the target and the source of its own destroy.
    command->source_peg = hit.peg;
    ctx.commit_command(command);
}

std::shared_ptr<DestroyPayoutEvent> PegTransformHelpers::owner_payout(const RuleContext& ctx,
                                                                      std::shared_ptr<BallItem>* ball_out) {
    std::shared_ptr<DestroyPayoutEvent> payout = RuleHelpers::payout_event(ctx);
    if (!payout || !payout->is_peg_destroy()) {
        return nullptr;
    }
    // The payout's own source item decides first; the context's ball stands in only when that is
    // not a ball.
    std::shared_ptr<BallItem> ball = std::dynamic_pointer_cast<BallItem>(payout->source_item);
    if (!ball) {
        ball = RuleHelpers::ball_item(ctx);
    }
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    // Ownership is compared by id, so two objects with the same id count as the same ball.
    if (!ball || owner == nullptr || ball->id() != owner->id()) {
        return nullptr;
    }
    if (ball_out != nullptr) {
        *ball_out = ball;
    }
    return payout;
}

}  // namespace game
