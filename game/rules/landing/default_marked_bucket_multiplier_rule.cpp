/*
 * Reads the multiplier marked on the landed bucket, commits a command to consume it, and adds it
 * to the landing's bucket extra lane with a matching animation term. The mark is first copied with
 * a peek, so the factor and its source item stay at hand after the command is committed. A landing
 * with no bucket field, bucket node or mark leaves the settlement untouched.
 */
#include "game/rules/landing/default_marked_bucket_multiplier_rule.h"

#include "engine/core/joined_text.h"
#include "engine/core/math.h"
#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/score_settlement.h"
#include "game/core/short_number_text.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void DefaultMarkedBucketMultiplierRule::execute(RuleContext& context) {
    BoardFields* runtime = RuleHelpers::fields(context.board);
    BoardBucketField* field = runtime ? runtime->buckets() : nullptr;
    ActionTargetRef landed = context.landed_bucket();
    BucketActor* bucket = landed ? landed->bucket.get() : nullptr;
    if (!field || !bucket) {
        return;
    }
    const MarkedBucketMultiplier mark = field->peek_marked_bucket_multiplier(bucket);
    if (mark.empty()) {
        return;
    }
    // Comes before the test for 1 so that a mark which changes nothing is used up as well.
    context.commit_command(ConsumeMarkedBucketMultiplierCommand::make(bucket));
    const double multiplier = mark.multiplier;
    if (eng::is_equal_approx(multiplier, 1.0)) {
        return;
    }
    const ItemRef& source_item = mark.source_item;
    ActionTargetRef source_ball = context.source_ball();
    // Stays null when the source is missing or is not a ball item; the multiplier is applied all
    // the same.
    ItemRef ball_item = source_ball ? std::dynamic_pointer_cast<BallItem>(source_ball->item) : nullptr;
    context.settlement().multiply_bucket_extra(multiplier, source_item, ball_item);
    // Only presents the factor, at the bucket's feedback position; the multiplication itself was
    // entered by the call above.
    context.settlement().add_animation_term(
        multiplier, eng::joined_text({"x", ShortNumberText::format_number(multiplier)}),
        bucket->get_score_feedback_position(), "multiplier", "normal", source_item);
}

RuleBindingRef DefaultMarkedBucketMultiplierRule::make_binding() {
    auto rule = std::make_shared<DefaultMarkedBucketMultiplierRule>();
    // The handler doesn't own the rule: the binding does, through its last argument, and the lock
    // succeeds for as long as that pointer is held.
    std::weak_ptr<DefaultMarkedBucketMultiplierRule> weak = rule;
    return RuleBinding::make(RULE_ID, ActionType::BUCKET_LAND, ActionPhase::MODIFY,
                             RuleContext::handler([weak](RuleContext& context) {
                                 if (auto held = weak.lock()) {
                                     held->execute(context);
                                 }
                             }),
                             ActionRole::LANDED_BUCKET, 0, "", rule);
}

}  // namespace game
