/*
 * Hands the landing family's rule classes to the rule factory in one call. Each class is passed as
 * a template argument, which is why the full headers are included here rather than forward
 * declarations. The function keeps no state of its own and creates no rule itself; it only touches
 * the factory it is given.
 */
#include "game/rules/landing/landing_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/landing/bucket_cash_value.h"
#include "game/rules/landing/bucket_extra_multiplier.h"
#include "game/rules/landing/bucket_lands_exhaust_bucket_extra_multiplier.h"
#include "game/rules/landing/bucket_multiple_extra_multiplier.h"
#include "game/rules/landing/bucket_score_value.h"
#include "game/rules/landing/critical_eye_aura.h"
#include "game/rules/landing/demon_bucket_score_value.h"
#include "game/rules/landing/land_count_ball_multiplier_on_hit.h"
#include "game/rules/landing/low_positive_bucket_count_extra_multiplier.h"
#include "game/rules/landing/missing_ball_slot_bucket_extra_multiplier.h"
#include "game/rules/landing/owned_money_item_bucket_multiplier.h"
#include "game/rules/landing/stimulant_bucket_extra_multiplier_runtime.h"
#include "game/rules/landing/unique_top_bucket_absorb_others.h"

namespace game {

// A new landing rule needs both its include above and a line in this list; a class left out is not
// registered by this call. The lines follow the alphabetical order of the includes, which makes a
// missing entry easy to spot.
void register_landing_rules(RuleFactory& factory) {
    factory.register_rule_class<BucketCashValue>();
    factory.register_rule_class<BucketExtraMultiplier>();
    factory.register_rule_class<BucketLandsExhaustBucketExtraMultiplier>();
    factory.register_rule_class<BucketMultipleExtraMultiplier>();
    factory.register_rule_class<BucketScoreValue>();
    factory.register_rule_class<CriticalEyeAura>();
    factory.register_rule_class<DemonBucketScoreValue>();
    factory.register_rule_class<LandCountBallMultiplierOnHit>();
    factory.register_rule_class<LowPositiveBucketCountExtraMultiplier>();
    factory.register_rule_class<MissingBallSlotBucketExtraMultiplier>();
    factory.register_rule_class<OwnedMoneyItemBucketMultiplier>();
    factory.register_rule_class<StimulantBucketExtraMultiplierRuntime>();
    factory.register_rule_class<UniqueTopBucketAbsorbOthers>();
}

}  // namespace game
