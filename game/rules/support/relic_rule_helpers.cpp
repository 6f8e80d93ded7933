/*
 * Finds the item behind a hit peg and keeps a payout counter in the owner's state. The counter
 * stores "count" on each payout, and "layers" and "bonus" when a step is reached. counter_layers
 * and counter_bonus prefer the stored values and otherwise work them out from the count, so state
 * that holds just a count still reads correctly. count_payout and counter_badges both go through
 * them, which keeps the badge in line with the payout.
 */
#include "game/rules/support/relic_rule_helpers.h"

#include <algorithm>
#include <cmath>

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/item_rule.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/stat_id.h"
#include "game/items/stat_operation.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

std::shared_ptr<PegItem> RelicRuleHelpers::target_peg_item(const RuleContext& ctx) {
    const ActionTargetRef peg = ctx.primary_peg();
    if (!peg) {
        return nullptr;
    }
    if (auto item = std::dynamic_pointer_cast<PegItem>(peg->item)) {
        return item;
    }
    PegActor* node = peg->peg.get();
    return node != nullptr ? node->peg_item() : nullptr;
}

bool RelicRuleHelpers::is_bag_active(const Item* item) {
    const auto* relic = dynamic_cast<const RelicItem*>(item);
    return relic != nullptr && relic->active_in_bag();
}

int64_t RelicRuleHelpers::counter_layers(const eng::Dictionary& state, int64_t count, int64_t per) {
    // A stored value wins even if `per` has changed since, so layers already earned are not
    // recomputed.
    if (state.has("layers")) {
        return state.get("layers").as_int();
    }
    return count / std::max<int64_t>(1, per);
}

double RelicRuleHelpers::counter_bonus(const eng::Dictionary& state, int64_t count, int64_t per,
                                       double step) {
    if (state.has("bonus")) {
        return state.get("bonus").as_float();
    }
    return static_cast<double>(counter_layers(state, count, per)) * step;
}

void RelicRuleHelpers::count_payout(RuleContext& ctx, int64_t per, double step,
                                    const std::string& modifier_key, const std::string& scope,
                                    eng::Vector2 position) {
    per = std::max<int64_t>(1, per);
    eng::Dictionary& state = ctx.owner_state();
    const int64_t before = state.get("count", int64_t{0}).as_int();
    const int64_t count = before + 1;
    // The count is saved before the early return, so payouts between two steps are kept.
    state["count"] = count;
    if (count % per != 0) {
        return;
    }
    // The count before this payout is used because the fallback would otherwise include the new
    // layer already. With `per` 5 and no stored layers, the tenth payout gives 9 / 5 = 1, plus 1
    // makes 2; starting from 10 would give 3.
    const int64_t layers = counter_layers(state, before, per) + 1;
    // This must run before "layers" is stored, since the fallback inside counter_bonus reads that
    // entry and would then count the new step twice.
    const double bonus = counter_bonus(state, before, per, step) + step;
    state["layers"] = layers;
    state["bonus"] = bonus;
    ctx.commit_command(ModifyValueCommand::make_global(StatId::SCORE, StatOperation::FLAT_ADD, step,
                                                       modifier_key, scope, "run", ctx.source_for_owner()));
    RuleHelpers::show_text(
        ctx, FeedbackText::text(FeedbackText::SCORE_GAIN, {eng::Variant(ItemRule::format_number(step))}),
        position);
}

std::vector<RuleStateBadgeRef> RelicRuleHelpers::counter_badges(const eng::Dictionary& state, int64_t per,
                                                                double step, int64_t progress_max) {
    const int64_t count = state.get("count", int64_t{0}).as_int();
    // With `per` 5, a count of 7 shows progress 2. The maximum is passed through as given and is
    // not used in the remainder.
    return {
        RuleStateBadge::make(RuleStateBadge::StatKey::STACKS,
                             eng::Variant(counter_layers(state, count, per))),
        RuleStateBadge::make(RuleStateBadge::StatKey::BONUS_SCORE,
                             eng::Variant(ItemRule::format_number(counter_bonus(state, count, per, step)))),
        RuleStateBadge::make(RuleStateBadge::StatKey::PROGRESS,
                             eng::Variant(count % std::max<int64_t>(1, per)), eng::Variant(progress_max))};
}

}  // namespace game
