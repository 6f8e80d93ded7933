/*
 * Raises balls_per_run after the relic is equipped and commits the exact negative after it is
 * unequipped. Nothing is stored between the two events: both handlers read the `amount` field
 * itself, so it has to hold the same value at both times for the pair to cancel. Only the
 * displayed number goes through the text context.
 */
#include "game/rules/relic_run/add_ball_slots.h"

#include <cmath>

#include "engine/core/joined_text.h"
#include "game/actions/commands/modify_run_state_command.h"
#include "game/actions/rule_context.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AddBallSlots::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("amount", &amount);
}

void AddBallSlots::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, "add_ball_slots.equip", ActionType::ITEM_EQUIPPED,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC, &AddBallSlots::on_equipped);
    RuleHelpers::bind(registry, owner, this, rule_index, "add_ball_slots.unequip",
                      ActionType::ITEM_UNEQUIPPED, ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &AddBallSlots::on_unequipped);
}

void AddBallSlots::on_equipped(RuleContext& ctx) {
    ctx.commit_command(
        ModifyRunStateCommand::make("balls_per_run", static_cast<double>(amount), ctx.source_for_owner()));
}

void AddBallSlots::on_unequipped(RuleContext& ctx) {
    ctx.commit_command(
        ModifyRunStateCommand::make("balls_per_run", -static_cast<double>(amount), ctx.source_for_owner()));
}

eng::Array AddBallSlots::_text_args(RuleTextContext* context, bool /*rich*/) const {
    const int64_t shown = resolve_rule_value(context, VALUE_AMOUNT, eng::Variant(amount)).as_int();
    // to_string already writes a minus sign, so only zero and above need a prefix: 1 shows as
    // "+1", 0 as "+0" and -2 as "-2".
    return eng::Array{
        eng::Variant(shown >= 0 ? eng::joined_text({"+", std::to_string(shown)}) : std::to_string(shown))};
}

}  // namespace game
