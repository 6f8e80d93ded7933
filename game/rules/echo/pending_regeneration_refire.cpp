/*
 * Decides on a bucket landing whether the ball's stored echo is spent on another fire. The handler
 * first rules out landings that may not refire, then takes one echo from the landing's own keyword
 * delta or from the ball's pending refires, and only then commits the refire.
 */
#include "game/rules/echo/pending_regeneration_refire.h"

#include "game/actions/rule_context.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/echo/echo_refire.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void PendingRegenerationRefire::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &PendingRegenerationRefire::on_bucket_land);
}

bool PendingRegenerationRefire::is_empty_landing(const RuleContext& ctx) {
    const BucketActor* bucket = RuleHelpers::landed_bucket_node(ctx);
    std::shared_ptr<BucketItem> item = bucket != nullptr ? bucket->bucket_item() : nullptr;
    if (!item) {
        return false;
    }
    return item->catalog_id == EMPTY_BUCKET_ID ||
           RuleHelpers::approx_zero(item->get_preview_score_value(ctx.stat_registry()));
}

void PendingRegenerationRefire::on_bucket_land(RuleContext& ctx) {
    const std::shared_ptr<BallItem> ball = EchoRefire::node_ball_item(ctx);
    // These tests come before any spending, so a landing in an empty bucket or a refused refire
    // costs the ball no echo.
    if (!ball || is_empty_landing(ctx) || !EchoRefire::may_refire(ctx, ball.get())) {
        return;
    }
    // With a delta of 2, one is consumed here and the other is left in the frame. If this branch
    // fails, it does not fall back to the pending refires.
    if (ctx.get_frame_keyword_delta(ball.get(), KEYWORD_REGENERATION) > 0) {
        // An echo given during this very landing is spent here and never becomes pending.
        if (!ball->record_regeneration_refire() ||
            ctx.consume_frame_keyword_delta(ball.get(), KEYWORD_REGENERATION, 1) <= 0) {
            return;
        }
    } else if (!ball->consume_regeneration_refire()) {
        return;
    }
    EchoRefire::commit_refire(ctx, ball, RuleHelpers::landed_feedback_position(ctx),
                              FeedbackText::text(FEEDBACK_KEY));
}

}  // namespace game
