/*
 * Multiplies the score of each valid peg hit while its relic is equipped, keeping no state between
 * hits.
 */
#include "game/rules/score/momentum_gauge.h"

#include "game/actions/rule_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void MomentumGauge::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_multiplier", &hit_score_multiplier);
}

void MomentumGauge::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &MomentumGauge::on_peg_hit);
}

void MomentumGauge::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    // Applied on every valid hit without a threshold or clamp: 2.0 doubles, 1.0 changes nothing
    // and a value below 1 lowers the score. The owner goes along as the source, or null if the
    // context has none.
    ctx.settlement().multiply_hit_extra(hit_score_multiplier, ctx.owner ? ctx.owner->item : nullptr,
                                        RuleHelpers::ball_item(ctx));
}

eng::Array MomentumGauge::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(
        format_number(resolve_rule_real(context, VALUE_HIT_SCORE_MULTIPLIER, hit_score_multiplier)))};
}

}  // namespace game
