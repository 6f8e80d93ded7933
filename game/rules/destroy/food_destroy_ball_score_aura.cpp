/*
 * Filters destroy payouts by the item's tag and passes the matching ones to a shared relic
 * counter, which raises the score of all balls at each full mark. The same threshold and the same
 * resolved score step feed the counter, the state badge and the rule text, so a change to one of
 * these calls has to be made in the others as well.
 */
#include "game/rules/destroy/food_destroy_ball_score_aura.h"

#include <optional>

#include "game/actions/rule_context.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/relic_rule_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void FoodDestroyBallScoreAura::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("score_per_layer", &score_per_layer);
    tunables.add("food_items_per_mark", &food_items_per_mark);
    tunables.add("food_tag", &food_tag);
}

void FoodDestroyBallScoreAura::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &FoodDestroyBallScoreAura::on_destroy_payout);
}

void FoodDestroyBallScoreAura::on_destroy_payout(RuleContext& ctx) {
    const auto record = RuleHelpers::payout_event(ctx);
    // The tag is resolved anew on each payout. A number goes through its text form, so 4 is looked
    // up as "4".
    const std::optional<Item::Tag> tag = food_tag.is_string()
                                             ? Item::tag_from_text(food_tag.as_string())
                                             : Item::tag_from_text(std::to_string(food_tag.as_int()));
    // The record has to be tested before its item is read; a payout that fails here does not
    // advance the count.
    if (!record || !record->item || !tag || !record->item->has_tag(*tag)) {
        return;
    }
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    // With the default of 3, the third, sixth and ninth matching payouts each add a step.
    RelicRuleHelpers::count_payout(ctx, food_items_per_mark, _x_effect_value(ctx, score_per_layer, owner),
                                   MODIFIER_KEY, "all_balls", record->position);
}

std::vector<RuleStateBadgeRef> FoodDestroyBallScoreAura::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    return RelicRuleHelpers::counter_badges(context.state(), food_items_per_mark,
                                            _x_effect_value(&context, score_per_layer), food_items_per_mark);
}

eng::Array FoodDestroyBallScoreAura::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(food_items_per_mark),
                      eng::Variant(format_number(_x_effect_value(context, score_per_layer)))};
}

}  // namespace game
