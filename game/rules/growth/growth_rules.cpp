/*
 * Registers ten growth rule classes with the factory it is handed, among them rules for scores,
 * destroy requests, teleports and bounces.
 */
#include "game/rules/growth/growth_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/growth/blue_cheese_behavior.h"
#include "game/rules/growth/conditional_self_growth.h"
#include "game/rules/growth/current_ball_score_on_destroy_payout.h"
#include "game/rules/growth/directed_bounce_projectile.h"
#include "game/rules/growth/growth_score_per_peg_hit.h"
#include "game/rules/growth/score_growth_on_destroy_source_hit_score.h"
#include "game/rules/growth/self_multiplier_per_destroy_payout.h"
#include "game/rules/growth/substitute_destroy_request.h"
#include "game/rules/growth/teleport_ball_to_top_on_hit.h"
#include "game/rules/growth/trigger_random_other_peg_hit.h"

namespace game {

// Each call names its class as a template argument, so the full definition must be included above;
// a forward declaration would not do. The calls do not use one another's results. When a rule is
// added or removed, its include and its call should change together, since a header alone
// registers nothing.
void register_growth_rules(RuleFactory& factory) {
    factory.register_rule_class<CurrentBallScoreOnDestroyPayout>();
    factory.register_rule_class<GrowthScorePerPegHit>();
    factory.register_rule_class<ScoreGrowthOnDestroySourceHitScore>();
    factory.register_rule_class<SelfMultiplierPerDestroyPayout>();
    factory.register_rule_class<BlueCheeseBehavior>();
    factory.register_rule_class<ConditionalSelfGrowth>();
    factory.register_rule_class<SubstituteDestroyRequest>();
    factory.register_rule_class<TeleportBallToTopOnHit>();
    factory.register_rule_class<TriggerRandomOtherPegHit>();
    factory.register_rule_class<DirectedBounceProjectile>();
}

}  // namespace game
