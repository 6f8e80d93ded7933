#pragma once

// Space rules (game/rules/space/): every rule whose card is about space: the space pegs and
// balls (black hole, neutron star, star, sun, supernova, asteroid belt, solar flare, space
// debris), the chain hits they send, and the relic that scores on space pegs.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_space_rules(RuleFactory& factory);

}  // namespace game
