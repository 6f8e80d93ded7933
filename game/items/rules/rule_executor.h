#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/items/rules/rule_binding.h"

namespace game {

class Item;
class ItemRule;
class RuleActionPort;

/// Base of scripted handlers of data-driven rules: a definition naming an executor kind gets a
/// new executor with the definition's binding fields copied in, and its binding keeps the
/// executor alive (it is the binding's `executor_owner`). Subclasses override `execute` only.
class RuleExecutor : public std::enable_shared_from_this<RuleExecutor> {
public:
    virtual ~RuleExecutor() = default;

    std::string rule_id;
    ActionType action_type;
    ActionPhase phase;
    ActionRole role;
    int64_t priority = 0;
    std::string once_key;

    /// Called with the context of one participant; the base does nothing.
    virtual void execute(RuleActionPort& context) {}

    /// A handler that calls `execute` on this executor. It holds the executor weakly; the binding
    /// from `as_binding` is what keeps the executor alive. The executor must be held by a
    /// std::shared_ptr.
    RuleHandler as_callable();
    /// The binding of the copied fields, keeping this executor alive, with the owner fields set.
    RuleBindingRef as_binding(Item* owner_item = nullptr, std::shared_ptr<ItemRule> owner_rule = nullptr,
                              int64_t owner_rule_index = -1);
};

using RuleExecutorRef = std::shared_ptr<RuleExecutor>;

}  // namespace game
