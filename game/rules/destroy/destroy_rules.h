#pragma once

namespace game {

class RuleFactory;

/// Registers the destroy-on-contact rules of balls and pegs (random break, area and line
/// destroys, spikes, the neighbour-charge regeneration peg) by class name.
void register_special_rules(RuleFactory& factory);

}  // namespace game
