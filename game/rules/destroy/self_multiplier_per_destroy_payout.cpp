/*
 * Raises the owner's multiplier stat by a fixed step for each counted destroy payout and keeps a
 * tally beside it. The stat grows through a committed command, while the tally goes into the
 * owner's state and is read back for the badges. The two are written in the same handler, so a
 * change to one usually needs a matching change to the other.
 */
#include "game/rules/destroy/self_multiplier_per_destroy_payout.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/rules/rule_tunables.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SelfMultiplierPerDestroyPayout::describe_tunables(RuleTunables& tunables) {
    CountedPayoutRule::describe_tunables(tunables);
    tunables.add("multiplier_per_destroy", &multiplier_per_destroy);
}

void SelfMultiplierPerDestroyPayout::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &SelfMultiplierPerDestroyPayout::on_destroy_payout);
}

void SelfMultiplierPerDestroyPayout::on_destroy_payout(RuleContext& ctx) {
    const std::shared_ptr<DestroyPayoutEvent> payout = _counted_payout(ctx);
    if (!payout) {
        return;
    }
    ctx.bump_owner_state(STATE_DESTROY_COUNT, 1);
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    if (!owner) {
        return;
    }
    // Read before this payout's growth lands: the text shows the multiplier as it stood.
    const double multiplier = owner->get_multiplier_value(ctx.stat_registry());
    // Each payout commits its own flat addition. With the default step of 0.15, four counted
    // payouts add 0.15 four times, 0.6 in total.
    ctx.commit_command(ModifyValueCommand::make_stat(owner, "multiplier", "flat_add", multiplier_per_destroy,
                                                     BINDING_ID, "run", ctx.source_for_owner()));
    const auto peg_item = std::dynamic_pointer_cast<PegItem>(owner);
    // The text appears at the owner's peg; an owner that is not a peg item has no such position,
    // so the payout's own position is used.
    RuleHelpers::show_multiplier(ctx, multiplier,
                                 peg_item ? peg_item->global_peg_position : payout->position);
}

std::vector<RuleStateBadgeRef> SelfMultiplierPerDestroyPayout::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    const int64_t count = context.get_state(STATE_DESTROY_COUNT, int64_t{0}).as_int();
    // The bonus is worked out as count times the current step, not summed from the committed
    // additions, so the two agree as long as the step stays the same during the run.
    return {RuleStateBadge::make(RuleStateBadge::StatKey::STACKS, eng::Variant(count)),
            RuleStateBadge::make(
                RuleStateBadge::StatKey::BONUS_MULT,
                eng::Variant(format_number(static_cast<double>(count) * multiplier_per_destroy)))};
}

}  // namespace game
