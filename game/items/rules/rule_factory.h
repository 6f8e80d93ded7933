#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item_rule.h"
#include "game/items/rules/rule_content_faults.h"
#include "game/items/rules/rule_executor.h"

namespace game {

/// Makes rules and rule executors from content by class name. Each rule family registers its
/// kinds in an explicit `register_<family>_rules(RuleFactory&)` function called by the start-up
/// code (no static self-registration: the linker may drop it from a static library). Owned by
/// whoever loads content (the catalogue, the keyword registry); read-only once filled.
///
/// A rule entry of content is a dictionary: "class" names the rule class, "definitions" lists
/// data-driven definitions, and every other key is a tunable of that class. An unknown class
/// drops the rule; an unknown tunable or one of the wrong type drops that value; a definition
/// naming an action type, phase or role that does not exist drops that definition; all are logged
/// with the file and the field so the keyword still loads, or handed to a loader that collects them
/// to refuse the whole file (RuleContentFaults).
class RuleFactory {
public:
    using RuleMaker = std::function<ItemRuleRef()>;
    using ExecutorMaker = std::function<RuleExecutorRef()>;

    /// The content key naming the class.
    static constexpr const char* CLASS_KEY = "class";
    static constexpr const char* DEFINITIONS_KEY = "definitions";

    /// False (and a warning) for an empty name, a null maker or a name registered already.
    bool register_rule(const std::string& class_name, RuleMaker maker);
    bool register_executor(const std::string& kind, ExecutorMaker maker);
    /// Registers `T` under its own `rule_class()`.
    template <class T>
    bool register_rule_class() {
        return register_rule(T().rule_class(), [] { return std::make_shared<T>(); });
    }

    bool has_rule(std::string_view class_name) const;
    /// A fresh rule with its default tunables; null for an unknown class.
    ItemRuleRef make_rule(std::string_view class_name) const;
    /// Null for an unknown kind.
    ExecutorMaker executor_maker(std::string_view kind) const;
    /// Sorted, for content checks.
    std::vector<std::string> rule_classes() const;

    /// The rule an entry of content describes; null (logged as "<file>: <field>: ...") when the
    /// entry is no dictionary, names no class or an unknown one. `field` names the entry
    /// ("rules[2]"); tunable problems are logged as "<field>.<tunable>".
    /// Faults go to `faults` (the log by default).
    ItemRuleRef make_rule_from_content(const eng::Variant& entry, std::string_view file,
                                       std::string_view field,
                                       const RuleContentFaults& faults = RuleContentFaults()) const;
    /// Every entry of a content list; failed entries are left out.
    std::vector<ItemRuleRef> make_rules_from_content(
        const eng::Variant& list, std::string_view file, std::string_view field,
        const RuleContentFaults& faults = RuleContentFaults()) const;

private:
    std::unordered_map<std::string, RuleMaker> _rules;
    std::unordered_map<std::string, ExecutorMaker> _executors;
};

/// The kinds of the rule framework itself: the pure data-driven "ItemRule".
void register_rule_framework_rules(RuleFactory& factory);

}  // namespace game
