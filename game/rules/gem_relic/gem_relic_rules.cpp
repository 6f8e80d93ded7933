/*
 * Registers three relic rule classes of the gem family with the factory it is handed; a further
 * class needs its header above and its own call.
 */
#include "game/rules/gem_relic/gem_relic_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/mineral/alchemy_all_items_gem_tag.h"
#include "game/rules/mineral/gem_appraisal_extra_level.h"
#include "game/rules/mineral/philosophers_stone_gem_level_hit_score.h"

namespace game {

void register_gem_relic_rules(RuleFactory& factory) {
    factory.register_rule_class<AlchemyAllItemsGemTag>();
    factory.register_rule_class<GemAppraisalExtraLevel>();
    factory.register_rule_class<PhilosophersStoneGemLevelHitScore>();
}

}  // namespace game
