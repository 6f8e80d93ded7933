#pragma once

namespace game {

class RuleFactory;

/// Registers the landing multiplier rules (relic, peg aura, exhaust and stimulant runtime, land
/// counter) by class name.
void register_bucket_landing_rules(RuleFactory& factory);

}  // namespace game
