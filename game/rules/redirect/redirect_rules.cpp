#include "game/rules/redirect/redirect_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/destroy/blue_cheese_behavior.h"
#include "game/rules/destroy/current_ball_score_on_destroy_payout.h"
#include "game/rules/destroy/score_growth_on_destroy_source_hit_score.h"
#include "game/rules/destroy/self_multiplier_per_destroy_payout.h"
#include "game/rules/destroy/substitute_destroy_request.h"
#include "game/rules/redirect/directed_bounce_projectile.h"
#include "game/rules/redirect/teleport_ball_to_top_on_hit.h"
#include "game/rules/redirect/trigger_random_other_peg_hit.h"
#include "game/rules/score/conditional_self_growth.h"
#include "game/rules/score/growth_score_per_peg_hit.h"

namespace game {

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
