/*
 * Scores each valid hit of the owning ball and, when the peg struck carries the target tag, raises
 * that peg's multiplier for the run. Both steps sit in one PEG_HIT handler bound to the source
 * ball; the score is added first and does not depend on the peg's tag. The card text uses the same
 * tag lookup and score factor helper as the handler, so both follow the same tunables.
 */
#include "game/rules/space/solar_flare_space_peg_growth.h"

#include "engine/core/joined_text.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/stat_duration.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SolarFlareSpacePegGrowth::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
    tunables.add("multiplier_gain", &multiplier_gain);
    tunables.add("target_tag", &target_tag);
}

void SolarFlareSpacePegGrowth::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::SOURCE_BALL, &SolarFlareSpacePegGrowth::on_peg_hit);
}

// Falls back to SPACE when the text names no known tag, so a mistyped tunable still grows space
// pegs.
Item::Tag SolarFlareSpacePegGrowth::_tag() const {
    return Item::tag_from_text(target_tag).value_or(Item::Tag::SPACE);
}

void SolarFlareSpacePegGrowth::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    const std::shared_ptr<BallItem> ball_item = RuleHelpers::ball_item(ctx);
    // A ball item is needed as well as a valid hit, because the score is worked out from that
    // item's base.
    if (!hit || !ball_item) {
        return;
    }
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    const double factor =
        _hit_score_ball_score_factor(ctx, static_cast<double>(hit_score_layers), owner.get());
    _add_hit_score_from_ball_base(&ctx, ball_item, factor, owner, ball_item);
    const ActionTargetRef target = ctx.primary_peg();
    // The cast gives null when there is no target or its item is not a peg; the score added above
    // stays and only the growth is skipped.
    const auto peg_item = target ? std::dynamic_pointer_cast<PegItem>(target->item) : nullptr;
    // Only the peg's own tags count: a tag a relic grants does not grow the peg.
    if (!peg_item || !peg_item->has_tag(_tag()) || RuleHelpers::approx_zero(multiplier_gain)) {
        return;
    }
    // The gain goes on the peg's item, so it is committed even when the hit has no peg actor left;
    // only the floating text below needs the actor.
    ctx.commit_command(ModifyValueCommand::make_stat(peg_item, "multiplier", "flat_add", multiplier_gain,
                                                     MODIFIER_KEY, StatDuration::RUN,
                                                     ctx.source_for_owner()));
    if (PegActor* peg = hit->peg.get()) {
        RuleHelpers::show_text(ctx, eng::joined_text({"+", format_number(multiplier_gain), "x"}),
                               peg->get_global_position());
    }
}

eng::Array SolarFlareSpacePegGrowth::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(
            format_number(_hit_score_ball_score_factor(context, static_cast<double>(hit_score_layers)))),
        eng::Variant(_tag_display_name(_tag())),
        eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER_GAIN, multiplier_gain)))};
}

}  // namespace game
