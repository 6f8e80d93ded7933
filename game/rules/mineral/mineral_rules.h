#pragma once

namespace game {

class RuleFactory;

/// Registers the mine, gold ore and crystal rules that make minerals and level gems.
void register_mineral_rules(RuleFactory& factory);

}  // namespace game
