#pragma once

namespace game {

class RuleFactory;

/// Registers the rules that put extra balls on the board (chicken eggs, mitosis copies, slime
/// splits) by class name.
void register_spawn_rules(RuleFactory& factory);

}  // namespace game
