#include "game/rules/destroy/destroy_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/destroy/area_destroy_on_first_hit.h"
#include "game/rules/destroy/line_destroy_on_first_hit.h"
#include "game/rules/destroy/random_destroy_on_peg_hit.h"
#include "game/rules/destroy/spike_peg_behavior.h"
#include "game/rules/echo/adjacent_imperishable_to_ball_regeneration.h"

namespace game {

void register_special_rules(RuleFactory& factory) {
    factory.register_rule_class<AdjacentImperishableToBallRegeneration>();
    factory.register_rule_class<AreaDestroyOnFirstHit>();
    factory.register_rule_class<LineDestroyOnFirstHit>();
    factory.register_rule_class<RandomDestroyOnPegHit>();
    factory.register_rule_class<SpikePegBehavior>();
}

}  // namespace game
