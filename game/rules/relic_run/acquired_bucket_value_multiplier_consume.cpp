/*
 * Supplies the effect and text of a relic whose base class calls _spend on acquisition and then
 * removes it. The effect is one global, run-long modifier under a key that does not name the
 * relic, so every copy addresses the same modifier.
 */
#include "game/rules/relic_run/acquired_bucket_value_multiplier_consume.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/stat_id.h"
#include "game/items/stat_operation.h"

namespace game {

void AcquiredBucketValueMultiplierConsume::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("multiplier", &multiplier);
}

void AcquiredBucketValueMultiplierConsume::_spend(RuleContext& ctx, const ActionSourceRef& source) {
    ctx.commit_command(ModifyValueCommand::make_global(StatId::BUCKET_SCORE, StatOperation::MULTIPLY,
                                                       multiplier, MODIFIER_KEY, "all_buckets", "run",
                                                       source));
}

// Shows the configured multiplier without resolving it, which is the number _spend commits.
eng::Array AcquiredBucketValueMultiplierConsume::_text_args(RuleTextContext* /*context*/,
                                                            bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(multiplier))};
}

}  // namespace game
