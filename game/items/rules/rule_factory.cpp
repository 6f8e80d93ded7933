/*
 * Keeps two tables of makers, one for rules and one for executors, and uses them to turn content
 * entries into configured rules. The tables have to be filled before content is loaded, because a
 * name that is not registered yet is treated as unknown. An entry first yields a rule by its
 * class; its other keys then either append parsed definitions or set tunables on that rule.
 * Definitions come back to this same factory to resolve their executor kinds. Problems go through
 * the fault reporter, and only a malformed entry or an unusable class costs the whole rule.
 */
#include "game/items/rules/rule_factory.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/array.h"
#include "engine/core/log.h"
#include "game/items/rules/data_driven_rule.h"
#include "game/items/rules/rule_definition.h"

namespace game {

// The first maker of a name stays: a second registration leaves the table untouched.
bool RuleFactory::register_rule(const std::string& class_name, RuleMaker maker) {
    if (class_name.empty() || !maker) {
        eng::Log::warning("RuleFactory", "refused a rule class without a name or maker");
        return false;
    }
    if (_rules.count(class_name) != 0) {
        eng::Log::warning("RuleFactory", fmt::format("rule class {} is registered already", class_name));
        return false;
    }
    _rules.emplace(class_name, std::move(maker));
    return true;
}

// Kinds live in their own table, so an executor kind and a rule class may share a name.
bool RuleFactory::register_executor(const std::string& kind, ExecutorMaker maker) {
    if (kind.empty() || !maker) {
        eng::Log::warning("RuleFactory", "refused an executor kind without a name or maker");
        return false;
    }
    if (_executors.count(kind) != 0) {
        eng::Log::warning("RuleFactory", fmt::format("executor kind {} is registered already", kind));
        return false;
    }
    _executors.emplace(kind, std::move(maker));
    return true;
}

bool RuleFactory::has_rule(std::string_view class_name) const {
    return _rules.count(std::string(class_name)) != 0;
}

// Runs the maker on each call, so callers can change the result freely. A maker that returns null
// looks the same to the caller as an unknown class.
ItemRuleRef RuleFactory::make_rule(std::string_view class_name) const {
    auto found = _rules.find(std::string(class_name));
    return found != _rules.end() ? found->second() : nullptr;
}

// Hands out a copy of the maker, so a definition that stores it does not point into `_executors`.
// For an unknown kind the copy is an empty function, to be tested before it is called.
RuleFactory::ExecutorMaker RuleFactory::executor_maker(std::string_view kind) const {
    auto found = _executors.find(std::string(kind));
    return found != _executors.end() ? found->second : ExecutorMaker();
}

std::vector<std::string> RuleFactory::rule_classes() const {
    std::vector<std::string> names;
    names.reserve(_rules.size());
    for (const auto& [name, maker] : _rules) {
        names.push_back(name);
    }
    // The hash map has no dependable order, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

ItemRuleRef RuleFactory::make_rule_from_content(const eng::Variant& entry, std::string_view file,
                                                std::string_view field,
                                                const RuleContentFaults& faults) const {
    const auto report = [&](std::string fault) {
        faults.report(eng::LogLevel::WARNING, "RuleFactory", file, fault);
    };
    if (!entry.is_dictionary()) {
        report(fmt::format("{}: a rule entry must be an object", field));
        return nullptr;
    }
    const eng::Dictionary& data = entry.as_dictionary();
    const eng::Variant class_name = data.get(CLASS_KEY);
    if (!class_name.is_string() || class_name.str().empty()) {
        report(fmt::format("{}.{}: missing rule class", field, CLASS_KEY));
        return nullptr;
    }
    ItemRuleRef rule = make_rule(class_name.str());
    if (!rule) {
        report(fmt::format("{}.{}: unknown rule class \"{}\"", field, CLASS_KEY, class_name.str()));
        return nullptr;
    }
    // Each key is handled on its own: a bad one is reported and the loop goes on to the next. The
    // class and definitions keys are caught before `set_tunable`, so no tunable can be set under
    // either name.
    for (const auto& [key, value] : data) {
        const std::string name = key.as_string();
        if (name == CLASS_KEY) {
            continue;
        }
        if (name == DEFINITIONS_KEY) {
            if (!value.is_array()) {
                report(fmt::format("{}.{}: must be a list", field, name));
                continue;
            }
            const eng::Array& list = value.as_array();
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_dictionary()) {
                    report(fmt::format("{}.{}[{}]: a definition must be an object", field, name, i));
                    continue;
                }
                // The field path is extended for each level: the second definition of "rules[2]"
                // is reported as "rules[2].definitions[1]".
                std::shared_ptr<RuleDefinition> definition = RuleDefinition::from_dictionary(
                    list[i].as_dictionary(), *this, file, fmt::format("{}.{}[{}]", field, name, i), faults);
                if (!definition) {
                    continue;  // reported with its field; the rest of the rule still loads
                }
                // An unknown executor is reported here, where its position is known, but the
                // definition is still added.
                if (!definition->executor_script.empty() && !definition->executor_maker) {
                    report(fmt::format("{}.{}[{}].executor_script: unknown executor \"{}\"", field, name, i,
                                       definition->executor_script));
                }
                // Failed definitions leave no gap: if the second of three fails, the third ends up
                // at index 1, while fault texts keep the content index.
                rule->definitions.push_back(std::move(definition));
            }
            continue;
        }
        switch (rule->set_tunable(name, value)) {
            case RuleTunables::SetResult::OK:
                break;
            case RuleTunables::SetResult::UNKNOWN_NAME:
                report(fmt::format("{}.{}: unknown tunable of {}", field, name, class_name.str()));
                break;
            case RuleTunables::SetResult::WRONG_TYPE:
                report(
                    fmt::format("{}.{}: wrong value type for tunable of {}", field, name, class_name.str()));
                break;
        }
    }
    return rule;
}

std::vector<ItemRuleRef> RuleFactory::make_rules_from_content(const eng::Variant& list, std::string_view file,
                                                              std::string_view field,
                                                              const RuleContentFaults& faults) const {
    std::vector<ItemRuleRef> rules;
    // Null counts as "no rules" and is no fault; any other value that is not a list is reported.
    if (list.is_null()) {
        return rules;
    }
    if (!list.is_array()) {
        faults.report(eng::LogLevel::WARNING, "RuleFactory", file, fmt::format("{}: must be a list", field));
        return rules;
    }
    const eng::Array& entries = list.as_array();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (ItemRuleRef rule =
                make_rule_from_content(entries[i], file, fmt::format("{}[{}]", field, i), faults)) {
            rules.push_back(std::move(rule));
        }
    }
    return rules;
}

// Calling this twice on one factory only logs a warning, since the second registration is refused.
void register_rule_framework_rules(RuleFactory& factory) {
    factory.register_rule_class<DataDrivenRule>();
}

}  // namespace game
