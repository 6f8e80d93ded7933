/*
 * Builds rule bindings in two steps. A factory first records what the handler answers and at which
 * priority, and with_owner then ties that same record to one item and rule. Until the second step
 * a binding counts as ownerless and serves every item.
 */
#include "game/items/rules/rule_binding.h"

#include <utility>

#include "game/items/item.h"

namespace game {

std::shared_ptr<RuleBinding> RuleBinding::make(const std::string& rule_id, ActionType action_type,
                                               ActionPhase phase, RuleHandler handler, ActionRole role,
                                               int64_t priority, const std::string& once_key,
                                               std::shared_ptr<void> keep_alive) {
    auto binding = std::make_shared<RuleBinding>();
    // Held weakly, since a shared pointer to itself would keep the record alive forever;
    // with_owner locks it to return this very record.
    binding->_self = binding;
    binding->rule_id = rule_id;
    binding->action_type = action_type;
    binding->phase = phase;
    binding->role = role;
    binding->priority = priority;
    binding->once_key = once_key;
    binding->executor = std::move(handler);
    binding->executor_owner = std::move(keep_alive);
    return binding;
}

std::shared_ptr<RuleBinding> RuleBinding::make_fact(const std::string& rule_id, const std::string& fact_type,
                                                    RuleHandler handler, ActionRole role, int64_t priority,
                                                    const std::string& once_key,
                                                    std::shared_ptr<void> keep_alive) {
    auto binding = make(rule_id, ActionType::NONE, ActionPhase::NONE, std::move(handler), role, priority,
                        once_key, std::move(keep_alive));
    // What makes this a fact binding: is_fact_binding() tests only that this string is not empty.
    binding->fact_type = fact_type;
    return binding;
}

std::shared_ptr<RuleBinding> RuleBinding::with_owner(Item* item, std::shared_ptr<ItemRule> rule,
                                                     int64_t rule_index) {
    // For an item no shared pointer holds, weak_from_this() is empty while `_has_owner` below
    // still becomes true, so serves_item() refuses every item.
    owner_item = item != nullptr ? item->weak_from_this() : std::weak_ptr<Item>();
    _has_owner = item != nullptr;
    _owner_address = item;
    owner_rule = std::move(rule);
    owner_rule_index = rule_index;
    // A plain call was made for the rule held before; its binder sets it again for the new one.
    typed_call = {};
    std::shared_ptr<RuleBinding> self = _self.lock();
    if (!self) {
        // Made on the stack or by copy: hand back a shared copy rather than nothing.
        self = std::make_shared<RuleBinding>(*this);
        // The copy inherits the dead self reference; without this, each later with_owner on it
        // would make yet another copy.
        self->_self = self;
    }
    return self;
}

}  // namespace game
