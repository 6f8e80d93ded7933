#pragma once

namespace game {

class RuleFactory;

/// Registers the growth, peg-condition and projectile rule classes by class name.
void register_growth_rules(RuleFactory& factory);

}  // namespace game
