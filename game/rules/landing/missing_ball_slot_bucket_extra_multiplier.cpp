/*
 * Turns unused ball slots into a landing multiplier for an equipped relic. On each landing the
 * run's balls-per-run figure is subtracted from a resolved slot count, and the per-slot factor is
 * raised to the difference. Nothing is cached, so a change in the run's ball count takes effect at
 * the next landing. The rule text resolves the same two values through the same keys as the
 * handler.
 */
#include "game/rules/landing/missing_ball_slot_bucket_extra_multiplier.h"

#include <algorithm>
#include <cmath>

#include "game/actions/rule_context.h"
#include "game/items/run_state.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void MissingBallSlotBucketExtraMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("base_slots", &base_slots);
    tunables.add("multiplier_per_missing_slot", &multiplier_per_missing_slot);
}

void MissingBallSlotBucketExtraMultiplier::setup_rules(RuleRegistry& registry, Item* owner,
                                                       int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &MissingBallSlotBucketExtraMultiplier::on_bucket_land);
}

void MissingBallSlotBucketExtraMultiplier::on_bucket_land(RuleContext& ctx) {
    if (ctx.run_state == nullptr) {
        return;
    }
    const int64_t slots =
        std::llround(resolve_rule_real(ctx, VALUE_BASE_SLOTS, static_cast<double>(base_slots)));
    // A run with more balls than base slots would give a negative count, and a negative power
    // would shrink the landing; the clamp turns that into "none missing".
    const int64_t missing = std::max<int64_t>(0, slots - ctx.run_state->balls_per_run());
    if (missing == 0) {
        return;
    }
    const double per_slot =
        resolve_rule_real(ctx, VALUE_MULTIPLIER_PER_MISSING_SLOT, multiplier_per_missing_slot);
    // The factor compounds per slot: with 4 base slots, 2 balls and 1.25 per slot it is 1.25
    // squared, or 1.5625.
    ctx.settlement().multiply_bucket_extra(std::pow(per_slot, static_cast<double>(missing)),
                                           ctx.owner ? ctx.owner->item : nullptr,
                                           RuleHelpers::ball_item(ctx));
}

eng::Array MissingBallSlotBucketExtraMultiplier::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(std::llround(
                          resolve_rule_real(context, VALUE_BASE_SLOTS, static_cast<double>(base_slots)))),
                      eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER_PER_MISSING_SLOT,
                                                                   multiplier_per_missing_slot)))};
}

}  // namespace game
