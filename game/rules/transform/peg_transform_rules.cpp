/*
 * Registration is by class, one call for each, on the factory the caller passes in; nothing is
 * kept here between calls.
 */
#include "game/rules/transform/peg_transform_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/destroy/destroy_hit_peg_add_ball_multiplier.h"
#include "game/rules/destroy/destroy_hit_peg_temp_by_rarity.h"

namespace game {

void register_peg_transform_rules(RuleFactory& factory) {
    factory.register_rule_class<DestroyHitPegAddBallMultiplier>();
    factory.register_rule_class<DestroyHitPegTempByRarity>();
}

}  // namespace game
