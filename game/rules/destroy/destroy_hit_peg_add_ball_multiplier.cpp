/*
 * Works in two steps that meet only through the action system: a hit asks for the peg's
 * destruction, and the payout that follows raises the ball's multiplier. Because the gain hangs on
 * the payout and not on the hit, a hit alone gives nothing.
 */
#include "game/rules/destroy/destroy_hit_peg_add_ball_multiplier.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/rules/destroy/peg_transform_helpers.h"
#include "game/rules/support/rule_helpers.h"
#include "game/rules/support/rule_loadout_helper.h"

namespace game {

void DestroyHitPegAddBallMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("multiplier_per_peg", &multiplier_per_peg);
    tunables.add("solo_loadout_multiplier_scale", &solo_loadout_multiplier_scale);
}

void DestroyHitPegAddBallMultiplier::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // The two bindings share one rule object and index, so the suffixes keep their ids apart.
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(DEFAULT_RULE_ID) + ".hit",
                      ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &DestroyHitPegAddBallMultiplier::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(DEFAULT_RULE_ID) + ".payout",
                      ActionType::DESTROY_PAYOUT, ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &DestroyHitPegAddBallMultiplier::on_destroy_payout);
}

void DestroyHitPegAddBallMultiplier::on_peg_hit(RuleContext& ctx) {
    const PegTransformHelpers::Hit hit = PegTransformHelpers::hit_of(ctx);
    if (!hit.ball) {
        return;
    }
    PegTransformHelpers::destroy_for_round(ctx, hit);
}

void DestroyHitPegAddBallMultiplier::on_destroy_payout(RuleContext& ctx) {
    std::shared_ptr<BallItem> ball;
    // Returns the payout and fills in ball through the pointer. The code below uses ball
    // unchecked, so a returned payout must come with a ball.
    const auto payout = PegTransformHelpers::owner_payout(ctx, &ball);
    if (!payout) {
        return;
    }
    double bonus = resolve_rule_real(ctx, VALUE_MULTIPLIER_PER_PEG, multiplier_per_peg, ball.get());
    // Isolation scales only the step being added, not the multiplier already gathered.
    if (RuleLoadoutHelper::is_item_isolated(&ctx, ball.get())) {
        bonus *= solo_loadout_multiplier_scale;
    }
    // Read before the command: its change counts from the next action on.
    const double before = ball->get_multiplier_value(ctx.stat_registry());
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "multiplier", "flat_add", bonus, DEFAULT_RULE_ID,
                                                     "launch", ctx.source_for_owner()));
    // The new total is computed here, since the stat does not show the change yet: 2 before plus a
    // step of 0.5 shows 2.5, or 3 if isolation doubles the step.
    RuleHelpers::show_multiplier(ctx, before + bonus, payout->position);
}

eng::Array DestroyHitPegAddBallMultiplier::_text_args(RuleTextContext* context, bool /*rich*/) const {
    // The card names the step before any isolation scale, which is applied only in the payout
    // handler.
    return eng::Array{eng::Variant(
        format_number(resolve_rule_real(context, VALUE_MULTIPLIER_PER_PEG, multiplier_per_peg)))};
}

}  // namespace game
