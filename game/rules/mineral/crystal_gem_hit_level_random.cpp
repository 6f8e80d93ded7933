/*
 * Counts hits on gem pegs and turns every full count into one command that levels random gems.
 * setup_rules binds on_peg_hit to the hit action. The handler filters the hit, advances the stored
 * progress and commits the command, while get_state_badges shows that same progress to the player.
 */
#include "game/rules/mineral/crystal_gem_hit_level_random.h"

#include "game/actions/commands/level_random_gem_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void CrystalGemHitLevelRandom::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_per_level", &hits_per_level);
    tunables.add("random_gems_per_trigger", &random_gems_per_trigger);
}

void CrystalGemHitLevelRandom::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG, &CrystalGemHitLevelRandom::on_peg_hit);
}

void CrystalGemHitLevelRandom::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const std::shared_ptr<PegItem> hit = MineralRuleSupport::hit_peg_item(ctx);
    // Filtering comes before counting, so a hit on a peg without the effective gem tag leaves the
    // progress untouched.
    if (!hit || !MineralLevelHelpers::has_effective_tag(hit.get(), MineralLevelHelpers::GEM_TAG, ctx.board)) {
        return;
    }
    const int64_t triggers = RuleHelpers::count_triggers(ctx, STATE_HIT_PROGRESS, hits_per_level);
    if (triggers <= 0) {
        return;
    }
    // One hit may yield several triggers, which scale the number of gems and not the levels: 2
    // triggers with 3 gems each ask for 6 gems, one level apiece.
    auto command = LevelRandomGemCommand::make(1, triggers * random_gems_per_trigger, ctx.source_for_owner());
    command->feedback_position = MineralRuleSupport::owner_board_position(ctx);
    ctx.commit_command(command);
}

std::vector<RuleStateBadgeRef> CrystalGemHitLevelRandom::get_state_badges(RuleTextContext& context) {
    return RuleHelpers::progress_badge(
        context, STATE_HIT_PROGRESS,
        resolve_rule_value(&context, VALUE_HITS_PER_LEVEL, eng::Variant(hits_per_level)));
}

eng::Array CrystalGemHitLevelRandom::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    // The values carry no names, so their order alone tells the text which is which.
    return eng::Array{eng::Variant(hits_per_level), eng::Variant(random_gems_per_trigger)};
}

}  // namespace game
