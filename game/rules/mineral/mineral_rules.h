#pragma once

// Mineral rules (game/rules/mineral/): every rule whose card is about minerals or gems: mines
// and ores that turn into minerals, the gem pegs' auras and round rules, gem levels, and the
// balls and relics that act on minerals or gems, with the tag tests, board gem scans and mineral
// picks they share.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_mineral_rules(RuleFactory& factory);

}  // namespace game
