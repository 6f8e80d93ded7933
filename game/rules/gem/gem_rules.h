#pragma once

namespace game {

class RuleFactory;

/// Registers the gem rules: the round rules, the hit auras, the sapphire and the ocean star.
void register_gem_rules(RuleFactory& factory);

}  // namespace game
