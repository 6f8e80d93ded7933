/*
 * Hands the echo family's eleven concrete rule classes to the rule factory in one call. The
 * includes bring in the full class definitions that the template calls need, so a rule added to
 * this family needs both its include and its own registration line here. ImperishableGrantTaker is
 * absent from the list because it is a shared base with protected constructors, not a rule of its
 * own.
 */
#include "game/rules/echo/echo_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/echo/adjacent_imperishable_to_ball_regeneration.h"
#include "game/rules/echo/ball_imperishable_to_base_score.h"
#include "game/rules/echo/ball_imperishable_to_echo.h"
#include "game/rules/echo/imperishable_current_ball_every_hits.h"
#include "game/rules/echo/next_hit_imperishable_temp_destroy.h"
#include "game/rules/echo/orange_regeneration_on_hit.h"
#include "game/rules/echo/pending_regeneration_refire.h"
#include "game/rules/echo/refire_current_ball_after_land_on_hit.h"
#include "game/rules/echo/refire_every_n_bucket_lands.h"
#include "game/rules/echo/refire_on_bucket_if_any_peg_imperishable.h"
#include "game/rules/echo/solo_ball_round_start_boost.h"

namespace game {

void register_echo_rules(RuleFactory& factory) {
    // Kept in alphabetical order, like the includes above, so comparing the two lists shows a rule
    // that was left out.
    factory.register_rule_class<AdjacentImperishableToBallRegeneration>();
    factory.register_rule_class<BallImperishableToBaseScore>();
    factory.register_rule_class<BallImperishableToEcho>();
    factory.register_rule_class<ImperishableCurrentBallEveryHits>();
    factory.register_rule_class<NextHitImperishableTempDestroy>();
    factory.register_rule_class<OrangeRegenerationOnHit>();
    factory.register_rule_class<PendingRegenerationRefire>();
    factory.register_rule_class<RefireCurrentBallAfterLandOnHit>();
    factory.register_rule_class<RefireEveryNBucketLands>();
    factory.register_rule_class<RefireOnBucketIfAnyPegImperishable>();
    factory.register_rule_class<SoloBallRoundStartBoost>();
}

}  // namespace game
