/*
 * Gives protection at the start of a round, switching its target with the round's parity.
 * on_round_start needs the run catalogue to turn ids into items, then either walks the peg layout
 * for gems or serves the balls, never both in one call. Everything is granted through commands
 * credited to the owner.
 */
#include "game/rules/mineral/emerald_round_start_alternating_guard.h"

#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/actions/commands/add_round_generated_ball_regeneration_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void EmeraldRoundStartAlternatingGuard::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("peg_imperishable_charges", &peg_imperishable_charges);
    tunables.add("ball_regeneration_layers", &ball_regeneration_layers);
}

void EmeraldRoundStartAlternatingGuard::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::ROUND_START,
                      ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &EmeraldRoundStartAlternatingGuard::on_round_start);
}

void EmeraldRoundStartAlternatingGuard::on_round_start(RuleContext& ctx) {
    RunCatalog* runtime = RuleHelpers::catalog(ctx);
    if (runtime == nullptr || !runtime->has_database()) {
        return;
    }
    // Rounds 2 and 4 serve the pegs, rounds 1 and 3 the balls. A missing run state counts as odd,
    // so even_round also guarantees that the loop below may dereference ctx.run_state.
    const bool even_round = ctx.run_state != nullptr && ctx.run_state->level_round % 2 == 0;
    if (even_round) {
        for (const RunState::PegPlacement& placement : ctx.run_state->peg_layout) {
            // The cast gives null for an id that finds nothing or an item that is not a peg, and
            // the loop then moves on to the next placement.
            auto peg = std::dynamic_pointer_cast<PegItem>(runtime->find_item_by_id(placement.item_id));
            if (!peg || peg->board_slot_empty ||
                !MineralLevelHelpers::has_effective_tag(peg.get(), MineralLevelHelpers::GEM_TAG, ctx.board)) {
                continue;
            }
            auto command =
                AddImperishableCommand::make(peg, peg_imperishable_charges, ctx.source_for_owner());
            command->feedback_position = peg->global_peg_position;
            ctx.commit_command(command);
        }
        // Without this return an even round would go on to grant the ball layers as well.
        return;
    }
    // Balls made during the round are not in the equipped list yet, so they need this command of
    // their own beside the loop below.
    ctx.commit_command(
        AddRoundGeneratedBallRegenerationCommand::make(ball_regeneration_layers, ctx.source_for_owner()));
    for (const std::shared_ptr<BallItem>& ball : runtime->equipped_balls()) {
        if (ball) {
            ctx.commit_command(
                AddRegenerationCommand::make(ball, ball_regeneration_layers, ctx.source_for_owner()));
        }
    }
}

eng::Array EmeraldRoundStartAlternatingGuard::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(peg_imperishable_charges), eng::Variant(ball_regeneration_layers)};
}

}  // namespace game
