/*
 * Gives a rule's text access to its state and to run-dependent values. `make` picks the state
 * dictionary once, `state` and `get_state` work on that choice, and the remaining lookups go
 * through the run state and cope with its absence.
 */
#include "game/items/rules/rule_text_context.h"

#include <utility>

#include "game/items/item.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"

namespace game {

std::shared_ptr<RuleTextContext> RuleTextContext::make(Item* item, std::shared_ptr<ItemRule> rule,
                                                       int64_t rule_index, RunState* run_state, Mode mode) {
    auto context = std::make_shared<RuleTextContext>();
    context->item = item;
    context->rule = std::move(rule);
    context->rule_index = rule_index;
    context->run_state = run_state;
    context->mode = mode;
    // With two slots, index 1 binds the item's second slot, while 2 or -1 leaves `_slot` null and
    // `state` falls back to the private dictionary.
    if (item != nullptr && rule_index >= 0 && static_cast<size_t>(rule_index) < item->rule_state.size()) {
        context->_slot = &item->rule_state[static_cast<size_t>(rule_index)];
    }
    return context;
}

eng::Dictionary& RuleTextContext::state() {
    return _slot != nullptr ? *_slot : _private_state;
}

// The fallback stands in only for a key that is not found; reading never adds the key to the
// state.
eng::Variant RuleTextContext::get_state(std::string_view key, const eng::Variant& fallback) {
    const eng::Variant* value = state().lookup(eng::Variant(key));
    return value != nullptr ? *value : fallback;
}

eng::Variant RuleTextContext::resolve_rule_value(const ItemRule* value_rule, std::string_view value_key,
                                                 const eng::Variant& base, const Item* target) const {
    if (run_state == nullptr || !run_state->rule_value_store) {
        return base;
    }
    // An explicit target wins over the shown item; with neither, the store is handed a null item.
    return run_state->rule_value_store->resolve(base, target != nullptr ? target : item, value_rule,
                                                value_key);
}

StatModifierRegistry* RuleTextContext::stat_registry() const {
    return run_state != nullptr ? &run_state->ensure_stat_modifier_registry() : nullptr;
}

}  // namespace game
