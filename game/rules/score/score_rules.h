#pragma once

namespace game {

class RuleFactory;

/// Registers the hit-score, ball-stat, speed-score, money bucket and roll rules by class name
/// (the three bucket value rules register with register_bucket_value_rules).
void register_score_rules(RuleFactory& factory);

}  // namespace game
