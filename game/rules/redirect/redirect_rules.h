#pragma once

// Redirect rules (game/rules/redirect/): rules that send a ball, or its hit, somewhere else:
// back to the top of the board, on a straight flight that bounces off the walls, or on to other
// pegs as relayed hits.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_redirect_rules(RuleFactory& factory);

}  // namespace game
