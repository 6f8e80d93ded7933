#pragma once

// Bucket field rules (game/rules/bucket_field/): which buckets the field deals, marks, empties
// or uses up, and landings a rule adds: rolls that redraw or mark buckets, round starts that
// empty buckets or rebuild the deck, the jackpot field of the last shot, the escape pod's guarded
// landing and the extra landing a hit asks for.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_bucket_field_rules(RuleFactory& factory);

}  // namespace game
