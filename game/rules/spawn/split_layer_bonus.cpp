/*
 * Stores a launch-long flat bonus on the "split_layers" rule value when an equipped relic sees a
 * peg hit. The handler runs on later hits too and writes under the same key, which is built from
 * the relic's id. SlimeSplitOnBumps resolves its layer count for the rule text under that same
 * value name, so the two strings must stay equal.
 */
#include "game/rules/spawn/split_layer_bonus.h"

#include "game/actions/rule_context.h"
#include "game/items/rule_value_modifier.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

// Two relics with different ids get different keys, so their bonuses stand side by side instead of
// one replacing the other.
std::string SplitLayerBonus::modifier_key(const Item* relic) {
    if (relic == nullptr) {
        return MODIFIER_KEY_PREFIX;
    }
    return std::string(MODIFIER_KEY_PREFIX) + "@" + relic->id();
}

void SplitLayerBonus::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("amount", &amount);
}

void SplitLayerBonus::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &SplitLayerBonus::on_peg_hit, PRIORITY);
}

void SplitLayerBonus::on_peg_hit(RuleContext& ctx) {
    // The modifier lives in the run state's value store, so without a run there is nowhere to put
    // it.
    if (ctx.run_state == nullptr) {
        return;
    }
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    const int64_t resolved = ctx.resolve_rule_value(this, VALUE_AMOUNT, eng::Variant(amount), owner).as_int();
    // The fixed key replaces the previous one: the bonus is the amount once per relic, not per hit.
    ctx.run_state->ensure_rule_value_store().add_modifier(
        modifier_key(owner), nullptr, nullptr, SPLIT_LAYERS_VALUE_KEY, RuleValueModifier::OP_FLAT_ADD,
        static_cast<double>(resolved), RuleValueModifier::DURATION_LAUNCH, owner, this);
}

eng::Array SplitLayerBonus::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(resolve_rule_value(context, VALUE_AMOUNT, eng::Variant(amount)).as_int())};
}

}  // namespace game
