/*
 * Adds one factor to the bucket extra lane of a landing's settlement, credited to the equipped
 * relic that owns the rule. The handler and the card text resolve the factor under the same key
 * from the same field, so a change to the lookup has to be made in both.
 */
#include "game/rules/landing/bucket_extra_multiplier.h"

#include "game/actions/rule_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BucketExtraMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("multiplier", &multiplier);
}

void BucketExtraMultiplier::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &BucketExtraMultiplier::on_bucket_land);
}

void BucketExtraMultiplier::on_bucket_land(RuleContext& ctx) {
    const double value = resolve_rule_real(ctx, VALUE_MULTIPLIER, multiplier);
    // Without an owner the source is null, but the factor is still applied.
    ctx.settlement().multiply_bucket_extra(value, ctx.owner ? ctx.owner->item : nullptr,
                                           RuleHelpers::ball_item(ctx));
}

eng::Array BucketExtraMultiplier::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER, multiplier)))};
}

}  // namespace game
