#include "game/rules/mineral/emerald_round_mineral_level.h"

#include "game/actions/commands/level_minerals_command.h"
#include "game/actions/rule_context.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void EmeraldRoundMineralLevel::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("levels_per_round", &levels_per_round);
}

void EmeraldRoundMineralLevel::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::ROUND_END,
                      ActionPhase::AFTER, ActionRole::BOARD_PEG, &EmeraldRoundMineralLevel::on_round_end);
}

void EmeraldRoundMineralLevel::on_round_end(RuleContext& ctx) {
    // A round ends with two actions, the second for the relics alone; the board's pegs take part
    // in both, and levelling in each would raise the minerals twice per round.
    if (ctx.get_payload("relics_only").as_bool()) {
        return;
    }
    auto command = LevelMineralsCommand::make(levels_per_round, ctx.source_for_owner());
    command->target_tag = static_cast<int64_t>(MineralLevelHelpers::MINERAL_TAG);
    command->feedback_position = MineralRuleSupport::owner_board_position(ctx);
    ctx.commit_command(command);
}

eng::Array EmeraldRoundMineralLevel::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(levels_per_round)};
}

}  // namespace game
