#include "game/items/rules/rule_executor.h"

#include <utility>

#include "engine/core/log.h"

namespace game {

RuleHandler RuleExecutor::as_callable() {
    // Weak, so the handler inside the binding does not keep its own executor alive twice over
    // (the binding's `executor_owner` does that).
    std::weak_ptr<RuleExecutor> weak = weak_from_this();
    return [weak](RuleActionPort& context) {
        if (std::shared_ptr<RuleExecutor> self = weak.lock()) {
            self->execute(context);
        }
    };
}

RuleBindingRef RuleExecutor::as_binding(Item* owner_item, std::shared_ptr<ItemRule> owner_rule,
                                        int64_t owner_rule_index) {
    std::shared_ptr<RuleExecutor> self = weak_from_this().lock();
    if (!self) {
        eng::Log::warning("RuleExecutor", "executor is not shared-owned; its binding will do nothing");
    }
    RuleBindingRef binding =
        RuleBinding::make(rule_id, action_type, phase, as_callable(), role, priority, once_key, self);
    return binding->with_owner(owner_item, std::move(owner_rule), owner_rule_index);
}

}  // namespace game
