/*
 * Registers eight gem rule classes with the factory it is handed, one call per class.
 */
#include "game/rules/gem/gem_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/mineral/amethyst_round_average_gem_level.h"
#include "game/rules/mineral/emerald_round_mineral_level.h"
#include "game/rules/mineral/emerald_round_start_alternating_guard.h"
#include "game/rules/mineral/gold_mineral_aura.h"
#include "game/rules/mineral/obsidian_adjacent_mineral_imperishable.h"
#include "game/rules/mineral/ocean_star_equipped_gem_aura.h"
#include "game/rules/mineral/ruby_mineral_hit_aura.h"
#include "game/rules/mineral/sapphire_ball_score_aura.h"

namespace game {

// The class is passed only as a template argument, so each one needs its full definition from the
// headers above. A new gem rule needs both an include and a call here. The factory is borrowed for
// the length of the call, and nothing is kept in this function.
void register_gem_rules(RuleFactory& factory) {
    factory.register_rule_class<AmethystRoundAverageGemLevel>();
    factory.register_rule_class<EmeraldRoundMineralLevel>();
    factory.register_rule_class<EmeraldRoundStartAlternatingGuard>();
    factory.register_rule_class<GoldMineralAura>();
    factory.register_rule_class<ObsidianAdjacentMineralImperishable>();
    factory.register_rule_class<OceanStarEquippedGemAura>();
    factory.register_rule_class<RubyMineralHitAura>();
    factory.register_rule_class<SapphireBallScoreAura>();
}

}  // namespace game
