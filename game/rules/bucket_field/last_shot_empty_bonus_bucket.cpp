/*
 * Swaps the bucket field for the final ball of a round, using two handlers that share one flag in
 * the owner's state. The round start handler clears the flag; the launch handler sets it when it
 * acts and does nothing while it is set. The round start must therefore come first in each round,
 * or a flag left from the previous one would block the swap.
 */
#include "game/rules/bucket_field/last_shot_empty_bonus_bucket.h"

#include "game/actions/board/board_ball_services.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/commands/replace_bucket_field_command.h"
#include "game/actions/rule_context.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void LastShotEmptyBonusBucket::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("empty_bucket_catalog_id", &empty_bucket_catalog_id);
    tunables.add("bonus_bucket_catalog_id", &bonus_bucket_catalog_id);
    tunables.add("feedback_text", &feedback_text);
}

void LastShotEmptyBonusBucket::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // The two bindings carry different ids, since both belong to the same rule and rule index.
    RuleHelpers::bind(registry, owner, this, rule_index, "last_shot_empty_bonus_bucket.round_start",
                      ActionType::ROUND_START, ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &LastShotEmptyBonusBucket::on_round_start);
    RuleHelpers::bind(registry, owner, this, rule_index, "last_shot_empty_bonus_bucket.player_launch_ready",
                      ActionType::PLAYER_LAUNCH_READY, ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &LastShotEmptyBonusBucket::on_player_launch_ready);
}

void LastShotEmptyBonusBucket::on_round_start(RuleContext& ctx) {
    ctx.set_owner_state(STATE_USED, false);
}

void LastShotEmptyBonusBucket::on_player_launch_ready(RuleContext& ctx) {
    // The default of -1 keeps a missing payload from passing as the last ball. With 2 balls still
    // pending the handler returns; with 0 it goes on.
    const int64_t pending_after =
        ctx.get_payload("round_pending_ball_count_after_drop", ActionValue(int64_t{-1})).as_int();
    if (pending_after != 0 || ctx.get_owner_state(STATE_USED, false).as_bool()) {
        return;
    }
    // Set before the commit, so a further launch event raised while the command runs would already
    // find the rule used.
    ctx.set_owner_state(STATE_USED, true);
    auto command = ReplaceBucketFieldCommand::make(empty_bucket_catalog_id, bonus_bucket_catalog_id,
                                                   ctx.source_for_owner());
    command->feedback_text = FeedbackText::text(feedback_text);
    if (BoardFields* runtime = RuleHelpers::fields(ctx); runtime != nullptr && runtime->balls() != nullptr) {
        command->feedback_position = runtime->balls()->get_board_launch_point();
    }
    ctx.commit_command(command);
}

// The number follows the catalogue id alone: the jackpot id gives 100, any other id gives 0,
// whatever that bucket pays.
eng::Array LastShotEmptyBonusBucket::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(format_number(bonus_bucket_catalog_id == JACKPOT_CATALOG_ID ? 100.0 : 0.0))};
}

}  // namespace game
