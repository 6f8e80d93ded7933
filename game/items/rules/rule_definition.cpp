/*
 * Turns rule definitions written in content into bindings that act during game actions.
 * from_dictionary builds a definition or refuses it, register_for binds it to one rule, and the
 * bound handler calls run, which tests the conditions and then submits the contribution and an
 * optional trace. describe shares contribution_value with the action path, so text and effect get
 * their number by one route. These methods leave a loaded definition unchanged; what belongs to
 * one rule comes in as the ItemRule argument.
 */
#include "game/items/rules/rule_definition.h"

#include <fmt/format.h>

#include "engine/core/array.h"
#include "engine/core/log.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "game/core/score_lane.h"
#include "game/items/item_rule.h"
#include "game/items/rule_value_modifier.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_action_port.h"
#include "game/items/rules/rule_content_names.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"

namespace game {

std::string RuleDefinition::binding_id(const ItemRule& rule) const {
    // A definition without an id takes that of the rule it is bound to, so two such definitions on
    // one rule share an id.
    return rule_id.empty() ? rule.get_rule_id() : rule_id;
}

void RuleDefinition::register_for(RuleRegistry& registry, const std::shared_ptr<ItemRule>& rule, Item* owner,
                                  int64_t rule_index) const {
    // Content that leaves out the action type or the phase still loads; this is where such a
    // definition ends up with no binding.
    if (!rule || action_type.is_none() || phase.is_none()) {
        return;
    }
    const std::string id = binding_id(*rule);
    if (!executor_script.empty()) {
        // The maker was looked up at load and may be empty, or may itself return null. Both cases
        // log the error below and go on to bind the standard handler.
        RuleExecutorRef executor = executor_maker ? executor_maker() : nullptr;
        if (executor) {
            executor->rule_id = id;
            executor->action_type = action_type;
            executor->phase = phase;
            executor->role = role;
            executor->priority = priority;
            executor->once_key = once_key;
            registry.register_binding(executor->as_binding(owner, rule, rule_index));
            return;
        }
        eng::Log::error("RuleDefinition",
                        fmt::format("RuleDefinition {} executor_script must extend RuleExecutor", id));
    }
    // The handler keeps the definition alive (it is shared content) and holds the rule weakly:
    // the binding's owner rule is what keeps the rule alive.
    std::shared_ptr<const RuleDefinition> self = weak_from_this().lock();
    // lock() gives null when no shared_ptr owns this definition, such as one on the stack. The
    // handler then holds a copy, so it cannot outlive what it points to.
    if (!self) {
        self = std::make_shared<RuleDefinition>(*this);
    }
    std::weak_ptr<ItemRule> weak_rule = rule;
    RuleBindingRef binding = RuleBinding::make(
        id, action_type, phase,
        [self, weak_rule](RuleActionPort& context) {
            if (std::shared_ptr<ItemRule> owner_rule = weak_rule.lock()) {
                self->run(context, *owner_rule);
            }
        },
        role, priority, once_key);
    registry.register_binding(binding->with_owner(owner, rule, rule_index));
}

void RuleDefinition::run(RuleActionPort& context, const ItemRule& rule) const {
    // Conditions are tested in content order and must all hold; the first failure ends the run
    // with neither contribution nor trace. Null entries are skipped, and an empty list passes.
    for (const RuleConditionRef& condition : conditions) {
        if (condition && !condition->evaluate(context)) {
            return;
        }
    }
    _submit_contribution(context, rule);
    // This trace does not depend on the contribution: it is also sent when there is none, or when
    // _submit_contribution returned early.
    if (!trace_key.empty()) {
        eng::Dictionary data;
        data.set("rule_id", binding_id(rule));
        context.trace(trace_key, data);
    }
}

ItemRef RuleDefinition::target_item(RuleContextView context) const {
    if (context.is_empty()) {
        return nullptr;
    }
    // A selector that picks nothing is not final: the contribution's role then decides, as if
    // there were no selector.
    if (selector) {
        if (ItemRef selected = selector->select_item(context)) {
            return selected;
        }
    }
    const ActionRole target_role = contribution ? contribution->target_role : ActionRole::ANY;
    if (target_role == ActionRole::SOURCE_BALL || target_role == ActionRole::TARGET_PEG ||
        target_role == ActionRole::LANDED_BUCKET) {
        if (context.action == nullptr) {
            return nullptr;
        }
        ActionTargetRef participant = context.action->target_for_role(target_role);
        return participant ? participant->item : nullptr;
    }
    if (context.action != nullptr) {
        const ActionTargetRef owner = context.action->owner_participant();
        return owner ? owner->item : nullptr;
    }
    // A text context names its viewed item by plain pointer; `contribution_value` falls back to it.
    return nullptr;
}

double RuleDefinition::contribution_value(RuleContextView context, const ItemRule& rule) const {
    if (!contribution) {
        return 0.0;
    }
    // `value` has two uses: it is the result when there is no key or no context, and otherwise the
    // fallback handed to resolve_rule_real. A value of 5 without a key gives 5 in every context.
    if (contribution->value_key.empty() || context.is_empty()) {
        return contribution->value;
    }
    ItemRef target = target_item(context);
    // In a description, a contribution aimed at TARGET_PEG whose selector picks nothing has no
    // target, so the value is resolved against the viewed item. In an action the pointer stays
    // null instead.
    const Item* target_raw = target ? target.get() : (context.text != nullptr ? context.text->item : nullptr);
    return rule.resolve_rule_real(context, contribution->value_key, contribution->value, target_raw);
}

void RuleDefinition::_submit_contribution(RuleActionPort& context, const ItemRule& rule) const {
    if (!contribution || contribution->kind.empty()) {
        return;
    }
    const std::string id = binding_id(rule);
    std::string description_key = contribution->description_key;
    // The key falls back in steps, from the contribution's own to that of the description spec and
    // then to the binding id.
    if (description_key.empty() && description_spec) {
        description_key = description_spec->key;
    }
    if (description_key.empty()) {
        description_key = id;
    }
    const double value = contribution_value(&context, rule);
    ItemRef target = target_item(&context);
    const ActionTargetRef owner = context.owner_participant();
    ItemRef owner_item = owner ? owner->item : nullptr;

    if (contribution->kind == RuleContributionDefinition::SCORE_MODIFIER) {
        context.add_score_entry(contribution->lane, value, owner_item, target, contribution->duration,
                                once_key, contribution->priority, description_key);
    } else if (contribution->kind == RuleContributionDefinition::RULE_VALUE_MODIFIER) {
        RunState* run_state = context.action_run_state();
        // Without a run state there is no store to hold the modifier, so nothing is submitted.
        if (run_state == nullptr) {
            return;
        }
        const ItemRule* target_rule = &rule;
        // With no target_rule_id the modifier aims at the rule being run. Otherwise the first
        // match on the target item is taken: among rules a, b, b, the id b finds the second rule.
        // No target or no match passes a null rule on.
        if (!contribution->target_rule_id.empty()) {
            target_rule = nullptr;
            if (target) {
                for (const ItemRuleRef& candidate : target->rules) {
                    if (candidate && candidate->get_rule_id() == contribution->target_rule_id) {
                        target_rule = candidate.get();
                        break;
                    }
                }
            }
        }
        const std::string key = contribution->modifier_key.empty() ? id : contribution->modifier_key;
        run_state->ensure_rule_value_store().set_modifier(RuleValueModifier::make(
            key, target.get(), target_rule, contribution->value_key, contribution->operation, value,
            contribution->duration, owner_item.get(), &rule, contribution->priority));
    } else if (contribution->kind == RuleContributionDefinition::TRACE) {
        eng::Dictionary data;
        data.set("value", value);
        context.trace(description_key, data);
    }
}

std::string RuleDefinition::describe(RuleTextContext* context, const ItemRule& rule, bool rich) const {
    if (description_spec) {
        std::string text = description_spec->render();
        if (!text.empty()) {
            return text;
        }
    }
    // Only score contributions have a generated text; other kinds are described by their spec or
    // by an empty string.
    if (!contribution || contribution->kind != RuleContributionDefinition::SCORE_MODIFIER) {
        return "";
    }
    const double value = context != nullptr ? contribution_value(context, rule) : contribution->value;
    const std::string name = ScoreLane::breakdown_name(contribution->lane);
    const std::string value_text = ScoreLane::value_text(contribution->lane, value);
    const char* key = rich ? "rule.dsl.score_lane.rich" : "rule.dsl.score_lane";
    const eng::Translation& catalogue = eng::Translation::instance();
    // Without a catalogue entry the parts are simply joined, so a name "Bonus" and a text "+5"
    // give "Bonus +5", rich or not.
    if (!catalogue.has(key)) {
        return name + " " + value_text;
    }
    return eng::fill_text(catalogue.tr(key), {eng::Variant(name), eng::Variant(value_text)});
}

std::shared_ptr<RuleDefinition> RuleDefinition::from_dictionary(const eng::Dictionary& data,
                                                                const RuleFactory& factory,
                                                                std::string_view file, std::string_view field,
                                                                const RuleContentFaults& faults) {
    constexpr const char* OWNER = "RuleDefinition";
    const std::optional<ActionType> action_type =
        RuleContentNames::read<ActionType>(data, "action_type", file, field, OWNER, faults);
    const std::optional<ActionPhase> phase =
        RuleContentNames::read<ActionPhase>(data, "phase", file, field, OWNER, faults);
    const std::optional<ActionRole> role =
        RuleContentNames::read<ActionRole>(data, "role", file, field, OWNER, faults);
    // All three names are read before this test, so one load reports every bad one. It asks
    // whether each could be read, not whether it was set: a missing phase holds the empty phase
    // and passes.
    if (!action_type || !phase || !role) {
        return nullptr;
    }
    auto definition = std::make_shared<RuleDefinition>();
    definition->rule_id = data.get("rule_id", "").as_string();
    definition->action_type = *action_type;
    definition->phase = *phase;
    definition->role = *role;
    definition->priority = data.get("priority", 0).as_int();
    const eng::Variant conditions = data.get("conditions");
    if (conditions.is_array()) {
        const eng::Array& entries = conditions.as_array();
        for (size_t i = 0; i < entries.size(); ++i) {
            // Entries of another kind are ignored, as the condition list allows.
            if (!entries[i].is_dictionary()) {
                continue;
            }
            // The index counts ignored entries too, so the reported path matches the content:
            // after a leading number, a faulty dictionary is named conditions[1].
            RuleConditionRef condition = RuleCondition::from_dictionary(
                entries[i].as_dictionary(), file, fmt::format("{}.conditions[{}]", field, i), faults);
            if (!condition) {
                return nullptr;  // a condition that cannot be read must not turn into no condition
            }
            definition->conditions.push_back(std::move(condition));
        }
    }
    const eng::Variant selector = data.get("selector");
    if (selector.is_dictionary()) {
        definition->selector = TargetSelector::from_dictionary(selector.as_dictionary());
    } else if (selector.is_string()) {
        definition->selector = TargetSelector::make(selector.as_string());
    }
    const eng::Variant contribution = data.get("contribution");
    if (contribution.is_dictionary()) {
        definition->contribution = RuleContributionDefinition::from_dictionary(
            contribution.as_dictionary(), file, fmt::format("{}.contribution", field), faults);
        // A missing contribution is allowed and leaves this null, but one that is present and
        // unreadable refuses the whole definition.
        if (!definition->contribution) {
            return nullptr;
        }
    }
    const eng::Variant description = data.get("description_spec");
    if (description.is_dictionary()) {
        definition->description_spec = DescriptionTemplate::from_dictionary(description.as_dictionary());
    }
    definition->trace_key = data.get("trace_key", "").as_string();
    definition->once_key = data.get("once_key", "").as_string();
    definition->executor_script = data.get("executor_script", "").as_string();
    // The maker is resolved here so that register_for needs no factory. The name stays set even if
    // no maker is found, which is how register_for knows an executor was asked for.
    if (!definition->executor_script.empty()) {
        definition->executor_maker = factory.executor_maker(definition->executor_script);
    }
    return definition;
}

}  // namespace game
