#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/actions/rule_context.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_registry.h"

namespace game {

/// Owned bindings with a priority, and fact bindings, for the rule kinds whose order among their
/// neighbours matters (guards that must act first, conversions that take a grant before another).
/// Like `RuleHelpers::bind`, a binding holds its rule only weakly, so a dropped rule never runs.
class RuleBinder {
public:
    template <class R>
    static void bind(RuleRegistry& registry, Item* owner, R* rule, int64_t rule_index, const std::string& id,
                     ActionType action_type, ActionPhase phase, ActionRole role, int64_t priority,
                     void (R::*handler)(RuleContext&)) {
        std::shared_ptr<ItemRule> self = rule != nullptr ? rule->weak_from_this().lock() : nullptr;
        if (!self) {
            return;
        }
        auto binding = RuleBinding::make(id, action_type, phase, _call(self, handler), role, priority);
        registry.register_binding(binding->with_owner(owner, self, rule_index));
    }

    template <class R>
    static void bind_fact(RuleRegistry& registry, Item* owner, R* rule, int64_t rule_index,
                          const std::string& id, const std::string& fact_type, ActionRole role,
                          int64_t priority, void (R::*handler)(RuleContext&)) {
        std::shared_ptr<ItemRule> self = rule != nullptr ? rule->weak_from_this().lock() : nullptr;
        if (!self) {
            return;
        }
        auto binding = RuleBinding::make_fact(id, fact_type, _call(self, handler), role, priority);
        registry.register_binding(binding->with_owner(owner, self, rule_index));
    }

private:
    template <class R>
    static auto _call(const std::shared_ptr<ItemRule>& self, void (R::*handler)(RuleContext&)) {
        std::weak_ptr<ItemRule> weak = self;
        return RuleContext::handler([weak, handler](RuleContext& ctx) {
            if (auto locked = std::dynamic_pointer_cast<R>(weak.lock())) {
                ((*locked).*handler)(ctx);
            }
        });
    }
};

}  // namespace game
