/*
 * Each roll of the owning ball commits one replace command sized by bucket_count. setup_rules
 * hooks on_ball_roll to the MODIFY phase of the roll, and the card text takes the same field
 * through resolved_count.
 */
#include "game/rules/bucket_field/replace_lowest_buckets_add_multiplier_on_roll.h"

#include <algorithm>
#include <cmath>

#include "game/actions/commands/replace_lowest_buckets_command.h"
#include "game/actions/rule_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void ReplaceLowestBucketsAddMultiplierOnRoll::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("bucket_count", &bucket_count);
}

void ReplaceLowestBucketsAddMultiplierOnRoll::setup_rules(RuleRegistry& registry, Item* owner,
                                                          int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BALL_ROLL,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &ReplaceLowestBucketsAddMultiplierOnRoll::on_ball_roll);
}

void ReplaceLowestBucketsAddMultiplierOnRoll::on_ball_roll(RuleContext& ctx) {
    // The count is floored at 1, so a tuned 0 or -2 still asks for one bucket while 3 passes
    // unchanged. The explicit int64_t is needed because the literal 1 is an int and std::max wants
    // both arguments of one type.
    ctx.commit_command(
        ReplaceLowestBucketsCommand::make(std::max<int64_t>(1, bucket_count), ctx.source_for_owner()));
}

eng::Array ReplaceLowestBucketsAddMultiplierOnRoll::_text_args(RuleTextContext* context,
                                                               bool /*rich*/) const {
    return eng::Array{
        eng::Variant(RuleHelpers::resolved_count(*this, context, VALUE_BUCKET_COUNT, bucket_count))};
}

}  // namespace game
