/*
 * Runs a fixed sequence when the owner is acquired: the derived class's _spend, then a command
 * removing the relic. Without an owner item the removal is skipped, though _spend has still run.
 */
#include "game/rules/relic_run/consume_on_acquire_rule.h"

#include "game/actions/commands/remove_item_command.h"
#include "game/actions/rule_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void ConsumeOnAcquireRule::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, default_rule_id(), ActionType::ITEM_ACQUIRED,
                      ActionPhase::AFTER, ActionRole::SOURCE_ITEM, &ConsumeOnAcquireRule::on_acquired);
}

void ConsumeOnAcquireRule::on_acquired(RuleContext& ctx) {
    // Taken once, so the spending and the removal carry the same source.
    const ActionSourceRef source = ctx.source_for_owner();
    _spend(ctx, source);
    if (ctx.owner && ctx.owner->item) {
        ctx.commit_command(RemoveItemCommand::make(ctx.owner->item, source));
    }
}

}  // namespace game
