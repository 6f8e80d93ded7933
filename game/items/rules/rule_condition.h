#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_content_faults.h"

namespace game {

class Item;
class RuleActionPort;

/// One condition of a data-driven rule definition. Content, read-only after load; shared by the
/// clones of the rule that names it.
///
/// Kinds: "target_has_tag", "owner_has_tag", "value_compare", "once_per_action"; any other kind
/// passes. Comparators "eq", "neq", "lt", "lte", "gt", "gte" (equality approximate); any other
/// comparator passes.
class RuleCondition {
public:
    static constexpr const char* DEFAULT_ONCE_KEY = "rule_condition_once";

    std::string kind;
    /// An Item::Tag number; -1 for none (never matches).
    int64_t tag = -1;
    std::string stat_id;
    std::string comparator;
    double threshold = 0.0;
    std::string once_key;
    ActionRole target_role;
    std::string value_key;

    /// Whether the condition holds for the owner of `context`. "once_per_action" consumes its key.
    bool evaluate(RuleActionPort& context) const;
    /// `value` against `threshold` with `comparator`.
    static bool compare(double value, std::string_view comparator, double threshold);

    /// Fields by name; a "tag" may be a number or a lower-case tag name. Null, logged with `file`
    /// and `field` (where content wrote the condition), for a "target_role" that names no role.
    static std::shared_ptr<RuleCondition> from_dictionary(
        const eng::Dictionary& data, std::string_view file = "", std::string_view field = "",
        const RuleContentFaults& faults = RuleContentFaults());

private:
    Item* _target_item(RuleActionPort& context) const;
};

using RuleConditionRef = std::shared_ptr<RuleCondition>;

}  // namespace game
