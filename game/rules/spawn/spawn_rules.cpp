/*
 * Hands the spawn rule classes to the factory as template arguments, so a further rule in this
 * family needs both its header included and its own line in the function.
 */
#include "game/rules/spawn/spawn_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/spawn/chicken_spawn_egg_balls.h"
#include "game/rules/spawn/mitosis_copy_on_hit.h"
#include "game/rules/spawn/slime_split_on_bumps.h"
#include "game/rules/spawn/split_layer_bonus.h"

namespace game {

void register_spawn_rules(RuleFactory& factory) {
    factory.register_rule_class<ChickenSpawnEggBalls>();
    factory.register_rule_class<MitosisCopyOnHit>();
    factory.register_rule_class<SlimeSplitOnBumps>();
    factory.register_rule_class<SplitLayerBonus>();
}

}  // namespace game
