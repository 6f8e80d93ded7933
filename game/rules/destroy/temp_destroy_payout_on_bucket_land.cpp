/*
 * Raises a destroy payout for a ball that has landed in a bucket, without asking for the ball to
 * be removed. The handler builds a destroy record, derives a payout event from it and queues both
 * in one new action, so payout rules react to that action and not to the landing itself.
 */
#include "game/rules/destroy/temp_destroy_payout_on_bucket_land.h"

#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/destroy_event.h"
#include "game/items/destroy_payout_event.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void TempDestroyPayoutOnBucketLand::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("feedback_text", &feedback_text);
}

void TempDestroyPayoutOnBucketLand::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &TempDestroyPayoutOnBucketLand::on_bucket_land);
}

void TempDestroyPayoutOnBucketLand::on_bucket_land(RuleContext& ctx) {
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (ball == nullptr || !ball->item()) {
        return;
    }
    // The landed ball is both the destroyed ball and the source ball; there is no source peg,
    // since a bucket is the cause.
    auto record = DestroyEvent::make_temp(ball, DestroyEvent::Source::BUCKET,
                                          ctx.owner ? ctx.owner->item : nullptr, ball, nullptr);
    // Set before the payout is derived, so the payout is built from a record that already says the
    // removal is blocked.
    record->actual_removal_blocked = true;
    auto payout = DestroyPayoutEvent::from_ball_destroy(record);
    ActionPayload payload;
    // The same payout object goes in under two keys, so a rule that reads either one finds it.
    payload.set("destroy_event", ActionValue(payout));
    payload.set("destroy_payout_event", ActionValue(payout));
    payload.set("ball_destroy_event", ActionValue(record));
    payload.set("ball", ActionValue(ball));
    payload.set("source_ball", ActionValue(ball));
    ctx.enqueue_action(GameplayAction::make("destroy_payout", std::move(payload), ctx.source_for_owner()));
    RuleHelpers::show_text(ctx, FeedbackText::text(feedback_text),
                           RuleHelpers::landed_feedback_position(ctx));
}

}  // namespace game
