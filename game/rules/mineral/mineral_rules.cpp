#include "game/rules/mineral/mineral_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/mineral/crystal_gem_hit_level_random.h"
#include "game/rules/mineral/crystal_mineralize_empty_peg.h"
#include "game/rules/mineral/gold_ore_hit_count_transform.h"
#include "game/rules/mineral/mine_hit_count_transform.h"

namespace game {

void register_mineral_rules(RuleFactory& factory) {
    factory.register_rule_class<CrystalGemHitLevelRandom>();
    factory.register_rule_class<CrystalMineralizeEmptyPeg>();
    factory.register_rule_class<GoldOreHitCountTransform>();
    factory.register_rule_class<MineHitCountTransform>();
}

}  // namespace game
