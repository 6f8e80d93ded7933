/*
 * Makes the bucket field rules known to the rule factory, one call per class and with no result
 * passed between the calls. The behaviour of each rule stays in its own class.
 */
#include "game/rules/bucket_field/bucket_field_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/bucket_field/demon_contract_round_start.h"
#include "game/rules/bucket_field/empty_lowest_positive_buckets_on_round_start.h"
#include "game/rules/bucket_field/escape_pod_negative_bucket_guard.h"
#include "game/rules/bucket_field/last_shot_empty_bonus_bucket.h"
#include "game/rules/bucket_field/mark_random_bucket_multiplier_on_roll.h"
#include "game/rules/bucket_field/replace_lowest_buckets_add_multiplier_on_roll.h"
#include "game/rules/bucket_field/trigger_positive_bucket_on_hit.h"

namespace game {

// A rule class added to this family needs both its header above and a line here; including the
// header alone registers nothing.
void register_bucket_field_rules(RuleFactory& factory) {
    factory.register_rule_class<DemonContractRoundStart>();
    factory.register_rule_class<EmptyLowestPositiveBucketsOnRoundStart>();
    factory.register_rule_class<EscapePodNegativeBucketGuard>();
    factory.register_rule_class<LastShotEmptyBonusBucket>();
    factory.register_rule_class<MarkRandomBucketMultiplierOnRoll>();
    factory.register_rule_class<ReplaceLowestBucketsAddMultiplierOnRoll>();
    factory.register_rule_class<TriggerPositiveBucketOnHit>();
}

}  // namespace game
