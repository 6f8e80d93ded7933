/*
 * On a roll of the source ball, asks the board's bucket field for a random positive bucket and
 * commits a command that marks it with the multiplier. The rule stores nothing about the pick, so
 * each roll picks afresh.
 */
#include "game/rules/bucket_field/mark_random_bucket_multiplier_on_roll.h"

#include "game/actions/board/board_bucket_field.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/commands/mark_bucket_multiplier_command.h"
#include "game/actions/rule_context.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void MarkRandomBucketMultiplierOnRoll::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("multiplier", &multiplier);
}

void MarkRandomBucketMultiplierOnRoll::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BALL_ROLL,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &MarkRandomBucketMultiplierOnRoll::on_ball_roll);
}

void MarkRandomBucketMultiplierOnRoll::on_ball_roll(RuleContext& ctx) {
    BoardFields* runtime = RuleHelpers::fields(ctx);
    BoardBucketField* field = runtime != nullptr ? runtime->buckets() : nullptr;
    // No board, no bucket field and no bucket picked all end as null here, so one test covers them
    // and no command is made.
    BucketActor* bucket = field != nullptr ? field->pick_random_positive_bucket(PICK_STREAM_KEY) : nullptr;
    if (bucket == nullptr) {
        return;
    }
    auto mark = MarkBucketMultiplierCommand::make(bucket, multiplier, ctx.source_for_owner());
    // Only the text gets the formatted number; the command above received the multiplier as
    // configured.
    mark->feedback_text = FeedbackText::text(FEEDBACK_KEY, {eng::Variant(format_number(multiplier))});
    ctx.commit_command(mark);
}

}  // namespace game
