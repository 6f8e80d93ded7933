#pragma once

// Spawn rules (game/rules/spawn/): rules that put extra balls on the board (eggs, copies,
// splits) and the relic that makes splits go a layer deeper.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_spawn_rules(RuleFactory& factory);

}  // namespace game
