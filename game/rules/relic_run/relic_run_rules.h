#pragma once

// Run relic rules (game/rules/relic_run/): relics that change the run itself rather than one
// hit or landing: what acquiring or equipping one does (spent on acquisition, ball slots, shop
// prices, run-wide rule values) and the reserve that cash won on the board fills.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_relic_run_rules(RuleFactory& factory);

}  // namespace game
