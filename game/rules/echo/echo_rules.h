#pragma once

// Echo rules (game/rules/echo/): a ball played again after it lands (echo: the regeneration
// keyword's engine and the refires pegs and relics give) and the imperishable charges rules
// grant or turn into echo or score, with the refire step and launch snapshots they share.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_echo_rules(RuleFactory& factory);

}  // namespace game
