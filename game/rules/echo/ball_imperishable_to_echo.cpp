/*
 * Swaps imperishable charges granted to a ball for regeneration, one for one: four charges taken
 * become a keyword change of four. The inherited take step picks the ball and the amount, and the
 * handler then pushes the change and emits a fact naming the new keyword.
 */
#include "game/rules/echo/ball_imperishable_to_echo.h"

#include "game/actions/rule_context.h"
#include "game/rules/echo/pending_regeneration_refire.h"
#include "game/rules/support/rule_binder.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BallImperishableToEcho::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleBinder::bind_fact(registry, owner, this, rule_index, BINDING_ID, FACT_KEYWORD_DELTA_APPLIED,
                          ActionRole::EQUIPPED_RELIC, TEMPORARY_REPLACEMENT_PRIORITY,
                          &BallImperishableToEcho::on_keyword_delta);
}

void BallImperishableToEcho::on_keyword_delta(RuleContext& ctx) {
    const Taken taken = _take(ctx);
    if (!taken.ball) {
        return;
    }
    const ActionValue position = ctx.get_fact("feedback_position");
    // The position is optional in the fact. A missing value or one that is not a vector becomes
    // the unset vector, which keeps it distinct from a real position at (0, 0).
    RuleHelpers::push_keyword_delta(
        ctx, taken.ball, PendingRegenerationRefire::KEYWORD_REGENERATION, taken.charges,
        position.is_value() && position.value().is_vector2() ? position.value().as_vector2()
                                                             : eng::Vector2::unset());
    ActionPayload fact = _replaced_fact(ctx, taken);
    fact.set("to_keyword_id", ActionValue(PendingRegenerationRefire::KEYWORD_REGENERATION));
    ctx.emit_fact(fact);
}

}  // namespace game
