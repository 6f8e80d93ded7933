/*
 * Keeps a growing hit score bonus for an equipped relic in two owner state entries, "progress" and
 * "bonus". Each valid hit first advances the progress, then raises the bonus for each completed
 * turn, and last pays the whole bonus out as hit score. The badges read the same two entries, so
 * their keys must stay the same in both places.
 */
#include "game/rules/score/hit_score_growth_every_hits.h"

#include <algorithm>

#include "game/actions/rule_context.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/relic_rule_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void HitScoreGrowthEveryHits::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_per_bonus", &hits_per_bonus);
    tunables.add("score_bonus_per_trigger", &score_bonus_per_trigger);
}

void HitScoreGrowthEveryHits::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &HitScoreGrowthEveryHits::on_peg_hit);
}

int64_t HitScoreGrowthEveryHits::_hits_per_bonus(RuleContextView context, const Item* target) const {
    // At least 1, so a setting or a resolved value of zero or less means a trigger on every hit
    // rather than an unusable count.
    return std::max<int64_t>(
        1, resolve_rule_value(context, VALUE_HITS_PER_BONUS, eng::Variant(hits_per_bonus), target).as_int());
}

void HitScoreGrowthEveryHits::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    const int64_t per = _hits_per_bonus(ctx, owner.get());
    // More than one turn only when the resolved count has fallen below the stored progress.
    const int64_t triggers = RuleHelpers::count_triggers(ctx, "progress", per);
    double bonus = ctx.get_owner_state("bonus", 0.0).as_float();
    for (int64_t i = 0; i < triggers; ++i) {
        // Resolved inside the loop, so a hit that completes no turn skips the lookup.
        bonus += ctx.resolve_rule_real(this, VALUE_SCORE_BONUS, score_bonus_per_trigger, owner.get());
    }
    ctx.set_owner_state("bonus", bonus);
    // Tested after the raise, so the hit that completes a turn is already paid the new bonus: from
    // a bonus of 2 and a raise of 1, that hit adds 3. Until the first raise nothing is added.
    if (bonus > 0.0) {
        ctx.settlement().add_hit_score(bonus, owner, RelicRuleHelpers::target_peg_item(ctx));
    }
}

std::vector<RuleStateBadgeRef> HitScoreGrowthEveryHits::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    // The defaults match those of the hit handler, so a relic that has not been hit yet shows a
    // bonus and a progress of zero.
    return {RuleStateBadge::make(RuleStateBadge::StatKey::BONUS_SCORE,
                                 eng::Variant(format_number(context.get_state("bonus", 0.0).as_float()))),
            RuleStateBadge::make(RuleStateBadge::StatKey::PROGRESS,
                                 eng::Variant(context.get_state("progress", int64_t{0}).as_int()),
                                 eng::Variant(_hits_per_bonus(&context)))};
}

eng::Array HitScoreGrowthEveryHits::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(_hits_per_bonus(context)),
        eng::Variant(format_number(resolve_rule_real(context, VALUE_SCORE_BONUS, score_bonus_per_trigger)))};
}

}  // namespace game
