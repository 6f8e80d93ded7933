#pragma once

namespace game {

class RuleFactory;

/// Registers the echo and imperishable rule classes by class name.
void register_echo_rules(RuleFactory& factory);

}  // namespace game
