#pragma once

namespace game {

class RuleFactory;

/// Registers every rule family by class name: the rule framework's own kinds, the keyword rules,
/// the bucket values, the landing multipliers and the score rules. The one place that names the
/// families, so nothing below the rules folder needs to know them; the catalogue's factory is
/// filled through it on first use.
void register_rule_families(RuleFactory& factory);

}  // namespace game
