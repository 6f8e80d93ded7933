/*
 * Destroy payouts pass a filter and then feed a counter kept by RelicRuleHelpers. The handler, the
 * badges and the card text each work out the bonus with _x_effect_value from score_bonus, so a
 * change to that step has to be made in all three to keep what is shown equal to what is given.
 */
#include "game/rules/destroy/all_item_score_on_destroy_counter.h"

#include "game/actions/rule_context.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/relic_rule_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AllItemScoreOnDestroyCounter::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("events_per_trigger", &events_per_trigger);
    tunables.add("score_bonus", &score_bonus);
    tunables.add("ball_destroy", &ball_destroy);
    tunables.add("peg_destroy", &peg_destroy);
}

void AllItemScoreOnDestroyCounter::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &AllItemScoreOnDestroyCounter::on_destroy_payout);
}

void AllItemScoreOnDestroyCounter::on_destroy_payout(RuleContext& ctx) {
    const auto record = RuleHelpers::counted_payout(ctx, ball_destroy, peg_destroy);
    // A payout rejected by the two destroy switches leaves here, before count_payout, and so does
    // not advance the count.
    if (!record) {
        return;
    }
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    // The bonus is worked out on every counted payout, not just on the one that triggers, and is
    // passed along with the threshold.
    RelicRuleHelpers::count_payout(ctx, events_per_trigger, _x_effect_value(ctx, score_bonus, owner),
                                   MODIFIER_KEY, "equipped_balls", record->position);
}

std::vector<RuleStateBadgeRef> AllItemScoreOnDestroyCounter::get_state_badges(RuleTextContext& context) {
    // Without a run there is no count to show, and this check keeps state() from being called.
    if (context.run_state == nullptr) {
        return {};
    }
    return RelicRuleHelpers::counter_badges(context.state(), events_per_trigger,
                                            _x_effect_value(&context, score_bonus), events_per_trigger);
}

eng::Array AllItemScoreOnDestroyCounter::_text_args(RuleTextContext* context, bool /*rich*/) const {
    // The step as the handler reads it, x-effect included, so the card names what a ball gains.
    return eng::Array{eng::Variant(events_per_trigger),
                      eng::Variant(format_number(_x_effect_value(context, score_bonus)))};
}

}  // namespace game
