/*
 * Converts imperishable charges granted to a ball into score that lasts for the run. It listens
 * for the fact that a keyword changed; the inherited take step yields the ball and the number of
 * charges, or no ball when there is nothing to convert. The handler then commits the score and
 * emits a fact that tells what the grant became.
 */
#include "game/rules/echo/ball_imperishable_to_base_score.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/rules/support/rule_binder.h"

namespace game {

void BallImperishableToBaseScore::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("score_per_charge", &score_per_charge);
}

void BallImperishableToBaseScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleBinder::bind_fact(registry, owner, this, rule_index, BINDING_ID, FACT_KEYWORD_DELTA_APPLIED,
                          ActionRole::EQUIPPED_RELIC, PERMANENT_REPLACEMENT_PRIORITY,
                          &BallImperishableToBaseScore::on_keyword_delta);
}

void BallImperishableToBaseScore::on_keyword_delta(RuleContext& ctx) {
    const Taken taken = _take(ctx);
    if (!taken.ball) {
        return;
    }
    // The rate is resolved through the context first, so it can differ from the field. At a
    // resolved rate of 15, three charges give 45 score.
    const double delta = ctx.resolve_rule_real(this, VALUE_SCORE_PER_CHARGE, score_per_charge) *
                         static_cast<double>(taken.charges);
    ctx.commit_command(ModifyValueCommand::make_stat(taken.ball, "score", "flat_add", delta, BINDING_ID,
                                                     "run", ctx.source_for_owner()));
    ActionPayload fact = _replaced_fact(ctx, taken);
    fact.set("to_stat_id", ActionValue("score"));
    // The fact carries the total added for this grant, not the rate per charge.
    fact.set("score_delta", ActionValue(delta));
    ctx.emit_fact(fact);
}

eng::Array BallImperishableToBaseScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(format_number(resolve_rule_real(context, VALUE_SCORE_PER_CHARGE, score_per_charge)))};
}

}  // namespace game
