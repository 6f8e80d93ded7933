#pragma once

namespace game {

class RuleFactory;

/// Registers the relic rules that change the run: acquisition, equip and round-start relics,
/// the run-long counters, per-hit relics, retriggered payouts, the shop discount and split layers.
void register_relic_run_rules(RuleFactory& factory);

}  // namespace game
