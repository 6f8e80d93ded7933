#pragma once

namespace game {

class RuleFactory;

/// Registers the space rules by class name: the chain and sweep pegs (black hole, neutron star,
/// star, supernova) and the spawners (asteroid belt, solar flare growth, space debris, sun).
void register_space_rules(RuleFactory& factory);

}  // namespace game
