/*
 * Lists the special rule classes for the factory, one template call per class; the function keeps
 * no state of its own, and a class left out of the list is not registered by it.
 */
#include "game/rules/special/special_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/special/adjacent_imperishable_to_ball_regeneration.h"
#include "game/rules/special/area_destroy_on_first_hit.h"
#include "game/rules/special/line_destroy_on_first_hit.h"
#include "game/rules/special/random_destroy_on_peg_hit.h"
#include "game/rules/special/spike_peg_behavior.h"

namespace game {

void register_special_rules(RuleFactory& factory) {
    factory.register_rule_class<AdjacentImperishableToBallRegeneration>();
    factory.register_rule_class<AreaDestroyOnFirstHit>();
    factory.register_rule_class<LineDestroyOnFirstHit>();
    factory.register_rule_class<RandomDestroyOnPegHit>();
    factory.register_rule_class<SpikePegBehavior>();
}

}  // namespace game
