/*
 * Wraps an inner rule and forwards setup to it, keeping no behavior of its own.
 */
#include "game/rules/keywords/regeneration_refire.h"

namespace game {

std::shared_ptr<ItemRule> RegenerationRefire::clone() const {
    // Copy construction copies only the shared pointer, so the inner rule is cloned separately
    // below; otherwise both rules would share it.
    auto copy = std::make_shared<RegenerationRefire>(*this);
    if (inner_rule) {
        copy->inner_rule = inner_rule->clone();
    }
    return copy;
}

void RegenerationRefire::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    if (inner_rule) {
        inner_rule->setup_rules(registry, owner, rule_index);
    }
}

}  // namespace game
