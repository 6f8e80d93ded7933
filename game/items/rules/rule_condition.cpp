/*
 * Decides whether a rule definition may act by testing text-named conditions against the items of
 * the current action. from_dictionary builds each condition once from content, and
 * RuleDefinition::run evaluates it on every run that reaches it. Items are looked up through the
 * action context, and a missing item fails a tag test and reads as 0 for a stat.
 */
#include "game/items/rules/rule_condition.h"

#include "engine/core/math.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_action_port.h"
#include "game/items/rules/rule_content_names.h"

namespace game {

namespace {

bool item_has_tag(const Item* item, int64_t tag) {
    // The range is checked before the cast because content may write any number as a tag, and -1
    // stands for none.
    if (item == nullptr || tag < 0 || tag >= Item::TAG_COUNT) {
        return false;
    }
    return item->has_tag(static_cast<Item::Tag>(tag));
}

Item* owner_item(RuleActionPort& context) {
    const ActionTargetRef owner = context.owner_participant();
    return owner ? owner->item.get() : nullptr;
}

}  // namespace

Item* RuleCondition::_target_item(RuleActionPort& context) const {
    // Roles other than these three, the empty one included, fall to the owner's item.
    // RuleDefinition::target_item makes the same choice, so a new participant role has to be added
    // in both.
    if (target_role == ActionRole::SOURCE_BALL || target_role == ActionRole::TARGET_PEG ||
        target_role == ActionRole::LANDED_BUCKET) {
        ActionTargetRef participant = context.target_for_role(target_role);
        return participant ? participant->item.get() : nullptr;
    }
    return owner_item(context);
}

bool RuleCondition::compare(double value, std::string_view comparator, double threshold) {
    const bool equal = eng::is_equal_approx(value, threshold);
    if (comparator == "eq")
        return equal;
    if (comparator == "neq")
        return !equal;
    if (comparator == "lt")
        return value < threshold;
    if (comparator == "gt")
        return value > threshold;
    // Approximate equality widens the bound: 0.1 + 0.2 is slightly above 0.3 as a double, yet
    // passes "lte" 0.3 through `equal`.
    if (comparator == "lte")
        return value < threshold || equal;
    if (comparator == "gte")
        return value > threshold || equal;
    return true;
}

bool RuleCondition::evaluate(RuleActionPort& context) const {
    if (kind == "target_has_tag") {
        return item_has_tag(_target_item(context), tag);
    }
    if (kind == "owner_has_tag") {
        return item_has_tag(owner_item(context), tag);
    }
    if (kind == "value_compare") {
        Item* target = _target_item(context);
        double value = 0.0;
        // The rule value wins over the stat, but only while a rule is running. With neither source
        // the value stays 0, so "gte" 0 passes and "gt" 0 fails.
        if (!value_key.empty() && context.running_rule() != nullptr) {
            value = context.running_rule()->resolve_rule_real(&context, value_key, 0.0, target);
        } else if (!stat_id.empty()) {
            value = target != nullptr ? target->get_stat_value(stat_id, context.stat_registry(), 0.0) : 0.0;
        }
        return compare(value, comparator, threshold);
    }
    // Evaluating this kind has a side effect, so its place in the list matters: after a condition
    // that fails it is not reached and consumes nothing.
    if (kind == "once_per_action") {
        // Every condition without its own key shares the default one on purpose: "the first
        // definition met in this action" across all items.
        return !context.consume_once(once_key.empty() ? DEFAULT_ONCE_KEY : once_key);
    }
    return true;
}

std::shared_ptr<RuleCondition> RuleCondition::from_dictionary(const eng::Dictionary& data,
                                                              std::string_view file, std::string_view field,
                                                              const RuleContentFaults& faults) {
    auto condition = std::make_shared<RuleCondition>();
    condition->kind = data.get("kind", "").as_string();
    const eng::Variant tag = data.get("tag", -1);
    if (tag.is_number()) {
        condition->tag = tag.as_int();
    } else if (tag.is_string()) {
        const std::optional<Item::Tag> named = Item::tag_from_text(tag.as_string());
        // An unknown tag name becomes -1, like a missing tag, so the condition loads but its tag
        // test fails for every item.
        condition->tag = named ? static_cast<int64_t>(*named) : -1;
    }
    condition->stat_id = data.get("stat_id", "").as_string();
    condition->comparator = data.get("comparator", "").as_string();
    condition->threshold = data.get("threshold", 0.0).as_float();
    condition->once_key = data.get("once_key", "").as_string();
    const std::optional<ActionRole> role =
        RuleContentNames::read<ActionRole>(data, "target_role", file, field, "RuleCondition", faults);
    if (!role) {
        return nullptr;
    }
    condition->target_role = *role;
    condition->value_key = data.get("value_key", "").as_string();
    return condition;
}

}  // namespace game
