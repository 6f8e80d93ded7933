#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_content_faults.h"

namespace game {

/// What a data-driven rule definition contributes when its conditions hold: a score-lane entry
/// ("score_modifier"), a run-wide rule value modifier ("rule_value_modifier") or a trace line
/// ("trace"). Content, read-only after load.
class RuleContributionDefinition {
public:
    static constexpr const char* SCORE_MODIFIER = "score_modifier";
    static constexpr const char* RULE_VALUE_MODIFIER = "rule_value_modifier";
    static constexpr const char* TRACE = "trace";

    std::string kind;
    /// A score lane id.
    std::string lane;
    /// When set, `value` is resolved through the rule's value under this key.
    std::string value_key;
    double value = 0.0;
    std::string operation = "flat_add";
    std::string duration = "run";
    int64_t priority = 0;
    std::string modifier_key;
    ActionRole target_role;
    std::string target_rule_id;
    std::string description_key;

    /// Fields by name. Null, logged with `file` and `field` (where content wrote the contribution),
    /// for a "target_role" that names no role.
    static std::shared_ptr<RuleContributionDefinition> from_dictionary(
        const eng::Dictionary& data, std::string_view file = "", std::string_view field = "",
        const RuleContentFaults& faults = RuleContentFaults());
};

using RuleContributionDefinitionRef = std::shared_ptr<RuleContributionDefinition>;

}  // namespace game
