#include "game/rules/relic_run/acquired_bucket_value_multiplier_consume.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/commands/remove_item_command.h"
#include "game/actions/rule_context.h"
#include "game/items/stat_id.h"
#include "game/items/stat_operation.h"
#include "game/rules/rule_helpers.h"

namespace game {

void AcquiredBucketValueMultiplierConsume::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("multiplier", &multiplier);
}

void AcquiredBucketValueMultiplierConsume::setup_rules(RuleRegistry& registry, Item* owner,
                                                       int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::ITEM_ACQUIRED,
                      ActionPhase::AFTER, ActionRole::SOURCE_ITEM,
                      &AcquiredBucketValueMultiplierConsume::on_acquired);
}

void AcquiredBucketValueMultiplierConsume::on_acquired(RuleContext& ctx) {
    const ActionSourceRef source = ctx.source_for_owner();
    ctx.commit_command(ModifyValueCommand::make_global(StatId::BUCKET_SCORE, StatOperation::MULTIPLY,
                                                       multiplier, MODIFIER_KEY, "all_buckets", "run",
                                                       source));
    if (ctx.owner && ctx.owner->item) {
        ctx.commit_command(RemoveItemCommand::make(ctx.owner->item, source));
    }
}

eng::Array AcquiredBucketValueMultiplierConsume::_text_args(RuleTextContext* /*context*/,
                                                            bool /*rich*/) const {
    return eng::Array{eng::Variant(_format_number(multiplier))};
}

}  // namespace game
