/*
 * Makes the redirect rule classes known to the factory; a new class of this family needs its
 * include and its own line here.
 */
#include "game/rules/redirect/redirect_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/redirect/directed_bounce_projectile.h"
#include "game/rules/redirect/teleport_ball_to_top_on_hit.h"
#include "game/rules/redirect/trigger_random_other_peg_hit.h"

namespace game {

void register_redirect_rules(RuleFactory& factory) {
    factory.register_rule_class<DirectedBounceProjectile>();
    factory.register_rule_class<TeleportBallToTopOnHit>();
    factory.register_rule_class<TriggerRandomOtherPegHit>();
}

}  // namespace game
