/*
 * Turns a content dictionary into the contribution that RuleDefinition later submits, or into null
 * when its target role cannot be read.
 */
#include "game/items/rules/rule_contribution_definition.h"

#include "game/items/rules/rule_content_names.h"

namespace game {

std::shared_ptr<RuleContributionDefinition> RuleContributionDefinition::from_dictionary(
    const eng::Dictionary& data, std::string_view file, std::string_view field,
    const RuleContentFaults& faults) {
    const std::optional<ActionRole> role = RuleContentNames::read<ActionRole>(
        data, "target_role", file, field, "RuleContributionDefinition", faults);
    // Only an unreadable name stops here; a missing "target_role" holds the empty role and passes.
    if (!role) {
        return nullptr;
    }
    auto contribution = std::make_shared<RuleContributionDefinition>();
    contribution->kind = data.get("kind", "").as_string();
    contribution->lane = data.get("lane", "").as_string();
    contribution->value_key = data.get("value_key", "").as_string();
    contribution->value = data.get("value", 0.0).as_float();
    // The fallbacks for operation and duration repeat the member defaults in the class, so a
    // change to one has to be made in both.
    contribution->operation = data.get("operation", "flat_add").as_string();
    contribution->duration = data.get("duration", "run").as_string();
    contribution->priority = data.get("priority", 0).as_int();
    contribution->modifier_key = data.get("modifier_key", "").as_string();
    contribution->target_role = *role;
    contribution->target_rule_id = data.get("target_rule_id", "").as_string();
    contribution->description_key = data.get("description_key", "").as_string();
    return contribution;
}

}  // namespace game
