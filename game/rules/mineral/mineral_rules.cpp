/*
 * Makes the mineral family's rule classes known to the rule factory, one call for each class.
 * Registration happens only when register_mineral_rules is called, not through static objects, so
 * it has to run before the factory is asked for one of these rules.
 */
#include "game/rules/mineral/mineral_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/mineral/alchemy_all_items_gem_tag.h"
#include "game/rules/mineral/amethyst_round_average_gem_level.h"
#include "game/rules/mineral/crystal_gem_hit_level_random.h"
#include "game/rules/mineral/crystal_mineralize_empty_peg.h"
#include "game/rules/mineral/emerald_round_mineral_level.h"
#include "game/rules/mineral/emerald_round_start_alternating_guard.h"
#include "game/rules/mineral/gem_appraisal_extra_level.h"
#include "game/rules/mineral/gold_mineral_aura.h"
#include "game/rules/mineral/gold_ore_hit_count_transform.h"
#include "game/rules/mineral/mine_hit_count_transform.h"
#include "game/rules/mineral/mineral_ball_hit_score.h"
#include "game/rules/mineral/obsidian_adjacent_mineral_imperishable.h"
#include "game/rules/mineral/ocean_star_equipped_gem_aura.h"
#include "game/rules/mineral/philosophers_stone_gem_level_hit_score.h"
#include "game/rules/mineral/ruby_mineral_hit_aura.h"
#include "game/rules/mineral/sapphire_ball_score_aura.h"

namespace game {

void register_mineral_rules(RuleFactory& factory) {
    // The type is the only thing passed, so a new rule needs its header included above as well as
    // a line here. The factory works by class name: MineHitCountTransform, MineralBallHitScore and
    // ObsidianAdjacentMineralImperishable declare a RULE_CLASS string spelled exactly like the
    // type, and a rename has to change both together.
    factory.register_rule_class<AlchemyAllItemsGemTag>();
    factory.register_rule_class<AmethystRoundAverageGemLevel>();
    factory.register_rule_class<CrystalGemHitLevelRandom>();
    factory.register_rule_class<CrystalMineralizeEmptyPeg>();
    factory.register_rule_class<EmeraldRoundMineralLevel>();
    factory.register_rule_class<EmeraldRoundStartAlternatingGuard>();
    factory.register_rule_class<GemAppraisalExtraLevel>();
    factory.register_rule_class<GoldMineralAura>();
    factory.register_rule_class<GoldOreHitCountTransform>();
    factory.register_rule_class<MineHitCountTransform>();
    factory.register_rule_class<MineralBallHitScore>();
    factory.register_rule_class<ObsidianAdjacentMineralImperishable>();
    factory.register_rule_class<OceanStarEquippedGemAura>();
    factory.register_rule_class<PhilosophersStoneGemLevelHitScore>();
    factory.register_rule_class<RubyMineralHitAura>();
    factory.register_rule_class<SapphireBallScoreAura>();
}

}  // namespace game
