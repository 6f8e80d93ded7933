#pragma once

// Destroy rules (game/rules/destroy/): rules that destroy pegs or balls (on contact, in an area
// or a line, at round start), that take another peg's destroy upon themselves, and that pay out
// on destroys (payout auras and counters, retriggered payouts, a landing paid out as a destroy).
// The keyword guards that block a destroy are in keywords/.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_destroy_rules(RuleFactory& factory);

}  // namespace game
