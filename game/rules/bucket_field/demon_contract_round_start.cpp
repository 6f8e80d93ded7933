/*
 * Handles the round start for an equipped relic in two steps: it publishes a count of tagged items
 * as a global modifier, then commits a command that changes the bucket deck. The count comes from
 * the run's item pool and is written before the command is committed. Without a run state the
 * first step is skipped, but the command is still committed.
 */
#include "game/rules/bucket_field/demon_contract_round_start.h"

#include <algorithm>

#include "game/actions/commands/apply_demon_contract_buckets_command.h"
#include "game/actions/rule_context.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

eng::Dictionary DemonContractRoundStart::default_replacement_catalog_counts() {
    eng::Dictionary counts;
    counts["bucket.demon_boon_small"] = int64_t{5};
    counts["bucket.demon_debt_small"] = int64_t{5};
    counts["bucket.demon_boon_great"] = int64_t{1};
    counts["bucket.demon_debt_great"] = int64_t{1};
    counts["bucket.demon_greed"] = int64_t{3};
    return counts;
}

void DemonContractRoundStart::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("minimum_removed", &minimum_removed);
    tunables.add("replacement_catalog_counts", &replacement_catalog_counts);
}

void DemonContractRoundStart::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::ROUND_START,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &DemonContractRoundStart::on_round_start);
}

void DemonContractRoundStart::on_round_start(RuleContext& ctx) {
    if (ctx.run_state != nullptr) {
        int64_t count = 0;
        for (const ItemRef& item : ctx.run_state->item_pool) {
            // The && binds tighter than ?:, so an empty pool slot adds 0 and its tag is not asked
            // for.
            count += item && item->has_tag(Item::Tag::SATANIC) ? 1 : 0;
        }
        StatModifierRegistry* registry = ctx.stat_registry();
        // Falls back to the run's own registry, so the count is recorded even when the context
        // brings none.
        if (registry == nullptr) {
            registry = &ctx.run_state->ensure_stat_modifier_registry();
        }
        // The count is floored at 1: no tagged items gives 1, three give 3.
        registry->set_global_modifier_value(
            ITEM_COUNT_MODIFIER_KEY, ITEM_COUNT_MODIFIER_KEY, StatOperation::OVERRIDE,
            static_cast<double>(std::max<int64_t>(1, count)), "round",
            ctx.owner ? ctx.owner->item.get() : nullptr, ctx.owner_rule_index, "all");
    }
    // Duplicated so that the command gets a dictionary of its own and not the rule's tunable.
    ctx.commit_command(ApplyDemonContractBucketsCommand::make(replacement_catalog_counts.duplicate(),
                                                              minimum_removed, ctx.source_for_owner()));
}

}  // namespace game
