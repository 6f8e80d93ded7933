#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item.h"
#include "game/items/rules/description_template.h"
#include "game/items/rules/rule_condition.h"
#include "game/items/rules/rule_contribution_definition.h"
#include "game/items/rules/rule_executor.h"
#include "game/items/rules/target_selector.h"

namespace game {

class ItemRule;
class RuleActionPort;
class RuleFactory;
class RuleRegistry;
class RuleTextContext;

/// One binding of a rule described entirely by content: action type, phase, role, priority,
/// conditions, an optional target selector and one contribution, or a scripted executor instead.
/// Read-only after load and shared by the clones of the rule that lists it; the rule base
/// (`ItemRule::setup_rules` and its description operations) drives it.
class RuleDefinition : public std::enable_shared_from_this<RuleDefinition> {
public:
    using ExecutorMaker = std::function<RuleExecutorRef()>;

    /// Binding id; empty = the owning rule's id.
    std::string rule_id;
    /// Required: a definition without a type or phase registers nothing.
    ActionType action_type;
    /// Required.
    ActionPhase phase;
    ActionRole role;
    int64_t priority = 0;
    /// All must hold; null entries are ignored.
    std::vector<RuleConditionRef> conditions;
    TargetSelectorRef selector;
    RuleContributionDefinitionRef contribution;
    DescriptionTemplateRef description_spec;
    std::string trace_key;
    /// The binding's once key, also the score entries' consume key.
    std::string once_key;
    /// The executor kind named by content ("" for none) and its maker, resolved at load; a kind
    /// without a maker is not a rule executor and is reported when the rule registers.
    std::string executor_script;
    ExecutorMaker executor_maker;

    /// `rule_id`, else the owning rule's id.
    std::string binding_id(const ItemRule& rule) const;

    /// Registers this definition's binding for `rule` (which must be shared-owned).
    void register_for(RuleRegistry& registry, const std::shared_ptr<ItemRule>& rule, Item* owner,
                      int64_t rule_index) const;
    /// The handler body: conditions, contribution, trace.
    void run(RuleActionPort& context, const ItemRule& rule) const;
    /// The definition's description line; "" when it has none.
    std::string describe(RuleTextContext* context, const ItemRule& rule, bool rich) const;

    /// The contribution's target item (see the selector and `target_role`).
    ItemRef target_item(RuleContextView context) const;
    /// The contribution's value, resolved through `rule` for the target when `value_key` is set.
    double contribution_value(RuleContextView context, const ItemRule& rule) const;

    /// Parses a definition; an "executor_script" is looked up in `factory`. Null when content
    /// names an action type, phase or role that does not exist (here or in a condition or the
    /// contribution), logged with `file` and `field`, where content wrote the definition.
    static std::shared_ptr<RuleDefinition> from_dictionary(
        const eng::Dictionary& data, const RuleFactory& factory, std::string_view file = "",
        std::string_view field = "", const RuleContentFaults& faults = RuleContentFaults());

private:
    void _submit_contribution(RuleActionPort& context, const ItemRule& rule) const;
};

using RuleDefinitionRef = std::shared_ptr<RuleDefinition>;

}  // namespace game
