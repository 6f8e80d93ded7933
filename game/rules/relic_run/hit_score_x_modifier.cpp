/*
 * Adds a modifier to the run's rule value store when the relic is equipped and clears it when the
 * relic is unequipped. Both handlers change the store directly instead of committing a command,
 * and both do nothing without a run state or an owner item. The stored operation and amount are
 * the configured fields, and the text methods read those same fields.
 */
#include "game/rules/relic_run/hit_score_x_modifier.h"

#include "game/actions/rule_context.h"
#include "game/items/rule_value_modifier.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_id.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void HitScoreXModifier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("operation", &operation);
    tunables.add("amount", &amount);
}

void HitScoreXModifier::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, "hit_score_x_modifier.equip",
                      ActionType::ITEM_EQUIPPED, ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &HitScoreXModifier::on_equipped);
    RuleHelpers::bind(registry, owner, this, rule_index, "hit_score_x_modifier.unequip",
                      ActionType::ITEM_UNEQUIPPED, ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &HitScoreXModifier::on_unequipped);
}

void HitScoreXModifier::on_equipped(RuleContext& ctx) {
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    if (ctx.run_state == nullptr || owner == nullptr) {
        return;
    }
    // Keyed by the relic and the rule, so equipping the same relic again replaces, never stacks.
    const std::string key = MODIFIER_KEY_PREFIX + owner->id() + "." + get_rule_id();
    // The owner and this rule are recorded as the modifier's source. on_unequipped finds it by
    // that pair and not by the key, so both have to be passed here.
    ctx.run_state->ensure_rule_value_store().add_modifier(key, nullptr, nullptr, StatId::X_EFFECT, operation,
                                                          amount, RuleValueModifier::DURATION_RUN, owner,
                                                          this);
}

void HitScoreXModifier::on_unequipped(RuleContext& ctx) {
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    if (ctx.run_state == nullptr || owner == nullptr) {
        return;
    }
    ctx.run_state->ensure_rule_value_store().clear_modifiers_by_source(owner, this);
}

// Any operation other than "multiply" gets the flat_add text.
std::string HitScoreXModifier::_text_key(RuleTextContext* /*context*/) const {
    return operation == "multiply" ? "rule.hit_score_x_modifier.multiply"
                                   : "rule.hit_score_x_modifier.flat_add";
}

// Shows the configured amount, the same number on_equipped stores.
eng::Array HitScoreXModifier::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(amount))};
}

}  // namespace game
