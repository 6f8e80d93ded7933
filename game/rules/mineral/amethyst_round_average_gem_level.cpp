/*
 * Levels the board's gems to a common target at round start. The handler reads the gems, works out
 * the average in whole numbers and leaves the level change itself to a committed command.
 */
#include "game/rules/mineral/amethyst_round_average_gem_level.h"

#include <algorithm>

#include "game/actions/commands/level_all_gems_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_item.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AmethystRoundAverageGemLevel::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
}

void AmethystRoundAverageGemLevel::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::ROUND_START,
                      ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &AmethystRoundAverageGemLevel::on_round_start);
}

void AmethystRoundAverageGemLevel::on_round_start(RuleContext& ctx) {
    const auto gems = MineralLevelHelpers::get_board_gems(ctx.board);
    // Without gems the average would divide by zero.
    if (gems.empty()) {
        return;
    }
    int64_t sum = 0;
    for (const auto& gem : gems) {
        // A gem below level 1 counts as level 1, so the target is at least 1.
        sum += std::max<int64_t>(1, gem->level);
    }
    const auto count = static_cast<int64_t>(gems.size());
    // Adding count - 1 rounds the integer division up: levels 1, 2, 2 give (5 + 2) / 3 = 2.
    const int64_t target = (sum + count - 1) / count;
    auto command = LevelAllGemsCommand::make(target, ctx.source_for_owner());
    // Set before the commit, so the command carries the owner's board position when it is handed
    // over.
    command->feedback_position = MineralRuleSupport::owner_board_position(ctx);
    ctx.commit_command(command);
}

eng::Array AmethystRoundAverageGemLevel::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return {};
}

}  // namespace game
