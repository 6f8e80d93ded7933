#pragma once

namespace game {

class RuleFactory;

/// Registers BucketScoreValue, DemonBucketScoreValue and BucketCashValue by class name.
void register_bucket_value_rules(RuleFactory& factory);

}  // namespace game
