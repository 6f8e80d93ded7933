/*
 * A valid hit on the owning peg queues a bucket_land action that pairs the hitting ball with a
 * bucket picked at random from the field. The handler only builds and queues that action; it
 * neither scores nor moves the ball.
 */
#include "game/rules/bucket_field/trigger_positive_bucket_on_hit.h"

#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/items/bucket_actor.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void TriggerPositiveBucketOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::AFTER,
                      ActionRole::TARGET_PEG, &TriggerPositiveBucketOnHit::on_peg_hit);
}

void TriggerPositiveBucketOnHit::on_peg_hit(RuleContext& ctx) {
    BallActor* ball = RuleHelpers::ball_node(ctx);
    BoardFields* runtime = RuleHelpers::fields(ctx);
    BoardBucketField* field = runtime != nullptr ? runtime->buckets() : nullptr;
    // All checks come before the pick, so a rejected hit draws nothing under PICK_STREAM_KEY.
    if (!RuleHelpers::valid_hit(ctx) || ball == nullptr || field == nullptr) {
        return;
    }
    BucketActor* bucket = field->pick_random_positive_bucket(PICK_STREAM_KEY);
    // With no bucket to pick, the hit passes without a landing and without text.
    if (bucket == nullptr) {
        return;
    }
    ActionPayload payload;
    payload.set("ball", ActionValue(ball));
    payload.set("bucket", ActionValue(bucket));
    // The payload is moved into the action, so it must be complete by now.
    ctx.enqueue_action(GameplayAction::make("bucket_land", std::move(payload), ctx.source_for_owner()));
    RuleHelpers::show_text(ctx, FeedbackText::text(FEEDBACK_KEY), bucket->get_score_feedback_position());
}

}  // namespace game
