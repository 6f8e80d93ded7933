/*
 * Registers the nine space rule classes with the rule factory in one call. A new rule of this
 * family needs its header included above and its own line in the function.
 */
#include "game/rules/space/space_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/space/asteroid_belt_behavior.h"
#include "game/rules/space/black_hole_consume_growth.h"
#include "game/rules/space/lyra_space_peg_hit_score.h"
#include "game/rules/space/neutron_star_pulse_spawn.h"
#include "game/rules/space/solar_flare_space_peg_growth.h"
#include "game/rules/space/space_debris_behavior.h"
#include "game/rules/space/star_bucket_multiplier_charge.h"
#include "game/rules/space/sun_behavior.h"
#include "game/rules/space/supernova_behavior.h"

namespace game {

// SpaceChainHit has no line here because it is a static helper that cannot be constructed, not a
// rule; the rules registered here are concrete classes the factory can name.
void register_space_rules(RuleFactory& factory) {
    factory.register_rule_class<AsteroidBeltBehavior>();
    factory.register_rule_class<BlackHoleConsumeGrowth>();
    factory.register_rule_class<LyraSpacePegHitScore>();
    factory.register_rule_class<NeutronStarPulseSpawn>();
    factory.register_rule_class<SolarFlareSpacePegGrowth>();
    factory.register_rule_class<SpaceDebrisBehavior>();
    factory.register_rule_class<StarBucketMultiplierCharge>();
    factory.register_rule_class<SunBehavior>();
    factory.register_rule_class<SupernovaBehavior>();
}

}  // namespace game
