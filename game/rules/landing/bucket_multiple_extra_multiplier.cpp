/*
 * Tests the landed bucket's preview score for divisibility and, when it passes, adds one factor to
 * the landing's bucket extra lane. The score has to be a whole number before the integer remainder
 * is taken. Divisor and factor are resolved per landing, and the card text resolves and rounds
 * them the same way.
 */
#include "game/rules/landing/bucket_multiple_extra_multiplier.h"

#include <cmath>

#include "game/actions/rule_context.h"
#include "game/items/bucket_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BucketMultipleExtraMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("divisor", &divisor);
    tunables.add("multiplier", &multiplier);
}

void BucketMultipleExtraMultiplier::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &BucketMultipleExtraMultiplier::on_bucket_land);
}

void BucketMultipleExtraMultiplier::on_bucket_land(RuleContext& ctx) {
    const ActionTargetRef landed = ctx.landed_bucket();
    auto bucket = landed ? std::dynamic_pointer_cast<BucketItem>(landed->item) : nullptr;
    if (RuleHelpers::landed_bucket_node(ctx) == nullptr || !bucket) {
        return;
    }
    const double score = bucket->get_preview_score_value(ctx.stat_registry());
    const double whole = std::round(score);
    // A score of 4.5 rounds to 5 and is rejected here, so a fractional score can't match through
    // rounding.
    if (!RuleHelpers::approx_equal(score, whole)) {
        return;
    }
    // The resolved divisor may be fractional: 2.6 becomes 3, and 0.4 becomes 0, which matches
    // nothing.
    const int64_t step = std::llround(resolve_rule_real(ctx, VALUE_DIVISOR, static_cast<double>(divisor)));
    // The zero test must stay first, since a remainder by 0 is undefined. With a step of 3, scores
    // 6, 0 and -3 pass and 4 does not.
    if (step == 0 || static_cast<int64_t>(whole) % step != 0) {
        return;
    }
    ctx.settlement().multiply_bucket_extra(resolve_rule_real(ctx, VALUE_MULTIPLIER, multiplier),
                                           ctx.owner ? ctx.owner->item : nullptr,
                                           RuleHelpers::ball_item(ctx));
}

eng::Array BucketMultipleExtraMultiplier::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(std::llround(resolve_rule_real(context, VALUE_DIVISOR, static_cast<double>(divisor)))),
        eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER, multiplier)))};
}

}  // namespace game
