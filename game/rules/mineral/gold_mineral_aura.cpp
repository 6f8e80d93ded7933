/*
 * Pays cash for hits on mineral pegs, once per full count. on_peg_hit drops hits on anything else,
 * adds the rest to the owner's stored progress and commits one cash command when a count
 * completes; the badge reads that same progress key, so both must change together.
 */
#include "game/rules/mineral/gold_mineral_aura.h"

#include "game/actions/commands/add_cash_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void GoldMineralAura::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("cash_every_hits", &cash_every_hits);
    tunables.add("cash_per_trigger", &cash_per_trigger);
}

void GoldMineralAura::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG, &GoldMineralAura::on_peg_hit);
}

void GoldMineralAura::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const std::shared_ptr<PegItem> hit = MineralRuleSupport::hit_peg_item(ctx);
    // Hits on pegs that are not minerals return here, before the counter moves.
    if (!MineralLevelHelpers::is_mineral(hit.get())) {
        return;
    }
    const int64_t triggers = RuleHelpers::count_triggers(ctx, STATE_HIT_PROGRESS, cash_every_hits);
    if (triggers <= 0) {
        return;
    }
    // The feedback position comes from the peg that was hit, not from the owner of the aura.
    const eng::Vector2 position =
        MineralRuleSupport::feedback_position(ctx, MineralRuleSupport::hit_peg_node(ctx));
    // Several triggers from one hit are paid in a single command: 2 triggers at 1.0 each give 2.0.
    ctx.commit_command(AddCashCommand::make(cash_per_trigger * static_cast<double>(triggers), false, position,
                                            ctx.source_for_owner()));
}

std::vector<RuleStateBadgeRef> GoldMineralAura::get_state_badges(RuleTextContext& context) {
    return RuleHelpers::progress_badge(
        context, STATE_HIT_PROGRESS,
        resolve_rule_value(&context, VALUE_CASH_EVERY_HITS, eng::Variant(cash_every_hits)));
}

eng::Array GoldMineralAura::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(cash_every_hits), eng::Variant(format_number(cash_per_trigger))};
}

}  // namespace game
