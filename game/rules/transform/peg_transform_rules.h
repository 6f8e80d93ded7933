#pragma once

namespace game {

class RuleFactory;

/// Registers the ball rules that destroy the pegs they hit for a multiplier gain.
void register_peg_transform_rules(RuleFactory& factory);

}  // namespace game
