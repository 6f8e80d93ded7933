/*
 * Turns a round start into one command for a peg on the board. The handler only gathers the count,
 * the replacement bucket id, the feedback text and, where available, a position for that text;
 * choosing and emptying the buckets is left to the command.
 */
#include "game/rules/bucket_field/empty_lowest_positive_buckets_on_round_start.h"

#include <algorithm>

#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/commands/empty_lowest_positive_buckets_command.h"
#include "game/actions/rule_context.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void EmptyLowestPositiveBucketsOnRoundStart::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("bucket_count", &bucket_count);
    tunables.add("empty_bucket_catalog_id", &empty_bucket_catalog_id);
    tunables.add("feedback_text", &feedback_text);
}

void EmptyLowestPositiveBucketsOnRoundStart::setup_rules(RuleRegistry& registry, Item* owner,
                                                         int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::ROUND_START,
                      ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &EmptyLowestPositiveBucketsOnRoundStart::on_round_start);
}

void EmptyLowestPositiveBucketsOnRoundStart::on_round_start(RuleContext& ctx) {
    // A count of 0 or below is raised to 1, the same floor the description applies, so text and
    // effect agree.
    auto command = EmptyLowestPositiveBucketsCommand::make(std::max<int64_t>(1, bucket_count),
                                                           empty_bucket_catalog_id, ctx.source_for_owner());
    command->feedback_text = FeedbackText::text(feedback_text);
    BoardFields* runtime = RuleHelpers::fields(ctx);
    // A missing board or ball service costs only the position: the command then keeps the one it
    // was made with and is still committed.
    if (BoardBallServices* balls = runtime != nullptr ? runtime->balls() : nullptr) {
        command->feedback_position = balls->get_board_launch_point();
    }
    ctx.commit_command(command);
}

}  // namespace game
