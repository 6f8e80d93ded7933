#pragma once

// Landing rules (game/rules/landing/): what a ball's landing in a bucket pays: the bucket cards'
// own score and cash, the two built-in landing rules every board binds, and the multipliers that
// relics, pegs and buckets put on a landing. Which buckets the field holds is bucket_field/; a
// refire on landing is echo/.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_landing_rules(RuleFactory& factory);

}  // namespace game
