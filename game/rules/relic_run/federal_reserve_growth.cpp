/*
 * Converts cash gains into permanent bonuses by way of a progress value kept in the owner's state.
 * Each gain is added to that progress, whole layers are taken out, and the remainder is written
 * back for the next gain. When at least one layer is complete, two global modifiers with the same
 * bonus are committed, one for pegs and one for balls.
 */
#include "game/rules/relic_run/federal_reserve_growth.h"

#include <algorithm>
#include <cmath>

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/stat_id.h"
#include "game/items/stat_operation.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void FederalReserveGrowth::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("cash_per_layer", &cash_per_layer);
    tunables.add("multiplier_bonus", &multiplier_bonus);
}

void FederalReserveGrowth::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::CASH_GAIN,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC, &FederalReserveGrowth::on_cash_gain);
}

void FederalReserveGrowth::on_cash_gain(RuleContext& ctx) {
    const double gained = ctx.get_payload("amount", ActionValue(0.0)).as_float();
    // The negated form also turns away NaN, which would otherwise stay in the stored progress for
    // good.
    if (!(gained > 0.0)) {
        return;
    }
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    // The floor of 1 keeps the division below away from zero and negative layer sizes.
    const double per_layer =
        std::max<double>(1.0, static_cast<double>(ctx.resolve_rule_value(this, VALUE_CASH_PER_LAYER,
                                                                         eng::Variant(cash_per_layer), owner)
                                                      .as_int()));
    const double progress = ctx.get_owner_state(STATE_CASH_PROGRESS, 0.0).as_float() + gained;
    // With 20 per layer, a stored 15 plus a gain of 30 makes 45: two layers, and 5 left to carry
    // over.
    const double layers = std::floor(progress / per_layer);
    // Saved before the early return, so gains too small to complete a layer still add up.
    ctx.set_owner_state(STATE_CASH_PROGRESS, progress - layers * per_layer);
    if (layers < 1.0) {
        return;
    }
    // All layers are paid at once: two layers at 0.5 give a single bonus of 1.0.
    const double bonus =
        ctx.resolve_rule_real(this, VALUE_MULTIPLIER_BONUS, multiplier_bonus, owner) * layers;
    const ActionSourceRef source = ctx.source_for_owner();
    ctx.commit_command(ModifyValueCommand::make_global(StatId::HIT_SCORE_MULTIPLIER, StatOperation::FLAT_ADD,
                                                       bonus, PEG_MODIFIER_KEY, "equipped_pegs", "run",
                                                       source));
    ctx.commit_command(ModifyValueCommand::make_global(StatId::MULTIPLIER, StatOperation::FLAT_ADD, bonus,
                                                       BALL_MODIFIER_KEY, "equipped_balls", "run", source));
}

eng::Array FederalReserveGrowth::_text_args(RuleTextContext* context, bool /*rich*/) const {
    const int64_t per =
        resolve_rule_value(context, VALUE_CASH_PER_LAYER, eng::Variant(cash_per_layer)).as_int();
    const std::string bonus =
        format_number(resolve_rule_real(context, VALUE_MULTIPLIER_BONUS, multiplier_bonus));
    return eng::Array{eng::Variant(per), eng::Variant(bonus), eng::Variant(bonus)};
}

}  // namespace game
