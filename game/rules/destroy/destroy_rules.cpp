/*
 * Hands the rule classes of this folder to the factory in one call, so that they become known to
 * it together. Nothing is created or bound to a ball or relic here; binding happens later, in each
 * rule's own setup_rules.
 */
#include "game/rules/destroy/destroy_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/destroy/all_item_score_on_destroy_counter.h"
#include "game/rules/destroy/area_destroy_on_first_hit.h"
#include "game/rules/destroy/blue_cheese_behavior.h"
#include "game/rules/destroy/current_ball_score_on_destroy_payout.h"
#include "game/rules/destroy/destroy_hit_peg_add_ball_multiplier.h"
#include "game/rules/destroy/destroy_hit_peg_temp_by_rarity.h"
#include "game/rules/destroy/food_destroy_ball_score_aura.h"
#include "game/rules/destroy/line_destroy_on_first_hit.h"
#include "game/rules/destroy/random_destroy_on_peg_hit.h"
#include "game/rules/destroy/retrigger_destroy_payout.h"
#include "game/rules/destroy/score_growth_on_destroy_source_hit_score.h"
#include "game/rules/destroy/self_multiplier_per_destroy_payout.h"
#include "game/rules/destroy/spike_peg_behavior.h"
#include "game/rules/destroy/substitute_destroy_request.h"
#include "game/rules/destroy/temp_destroy_payout_on_bucket_land.h"

namespace game {

// A new rule needs both its include above and a line here. Leaving out the line still compiles,
// and the rule then simply stays unknown to this registration. The calls do not use each other's
// results, and the list is kept in alphabetical order, which makes a missing or doubled entry easy
// to spot. The factory is only borrowed for the call.
void register_destroy_rules(RuleFactory& factory) {
    factory.register_rule_class<AllItemScoreOnDestroyCounter>();
    factory.register_rule_class<AreaDestroyOnFirstHit>();
    factory.register_rule_class<BlueCheeseBehavior>();
    factory.register_rule_class<CurrentBallScoreOnDestroyPayout>();
    factory.register_rule_class<DestroyHitPegAddBallMultiplier>();
    factory.register_rule_class<DestroyHitPegTempByRarity>();
    factory.register_rule_class<FoodDestroyBallScoreAura>();
    factory.register_rule_class<LineDestroyOnFirstHit>();
    factory.register_rule_class<RandomDestroyOnPegHit>();
    factory.register_rule_class<RetriggerDestroyPayout>();
    factory.register_rule_class<ScoreGrowthOnDestroySourceHitScore>();
    factory.register_rule_class<SelfMultiplierPerDestroyPayout>();
    factory.register_rule_class<SpikePegBehavior>();
    factory.register_rule_class<SubstituteDestroyRequest>();
    factory.register_rule_class<TempDestroyPayoutOnBucketLand>();
}

}  // namespace game
