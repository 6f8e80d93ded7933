#pragma once

namespace game {

class RuleFactory;

/// Registers the bucket field rule classes by class name.
void register_bucket_field_rules(RuleFactory& factory);

}  // namespace game
