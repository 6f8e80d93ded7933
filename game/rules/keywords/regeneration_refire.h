#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

/// The regeneration keyword's rule: a ball holding regeneration is refired when it lands. The
/// work is done by the pending-regeneration-refire rule it owns, which registers under its own id
/// ("pending_regeneration_refire", kept through the keyword prefixing because it differs from
/// this rule's id); the resolver's refire pass looks for that exact id.
class RegenerationRefire : public RuleKind<RegenerationRefire> {
public:
    static constexpr const char* RULE_CLASS = "RegenerationRefire";
    static constexpr const char* DEFAULT_RULE_ID = "regeneration_refire";
    /// The class of the owned rule, made through the rule factory.
    static constexpr const char* INNER_RULE_CLASS = "PendingRegenerationRefire";

    /// Null until the factory sets it; without it the rule registers nothing.
    std::shared_ptr<ItemRule> inner_rule;

    /// The copy owns a copy of the inner rule.
    std::shared_ptr<ItemRule> clone() const override;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override { return ""; }
};

}  // namespace game
