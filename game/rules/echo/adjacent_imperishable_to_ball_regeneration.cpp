/*
 * Spends an imperishable charge of a neighbouring peg and gives the ball that hit the owner
 * regeneration in return. On a valid hit the handler gathers the adjacent pegs that hold charges,
 * draws one at random, and commits the spend followed by the grant. If no neighbour qualifies,
 * neither command is made.
 */
#include "game/rules/echo/adjacent_imperishable_to_ball_regeneration.h"

#include <vector>

#include "engine/core/rng.h"
#include "game/actions/commands/add_regeneration_command.h"
#include "game/actions/commands/consume_imperishable_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/peg_grid_adjacency_script.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AdjacentImperishableToBallRegeneration::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("layers_per_charge", &layers_per_charge);
}

void AdjacentImperishableToBallRegeneration::setup_rules(RuleRegistry& registry, Item* owner,
                                                         int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::TARGET_PEG, &AdjacentImperishableToBallRegeneration::on_peg_hit);
}

void AdjacentImperishableToBallRegeneration::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    PegActor* own_peg = RuleHelpers::owner_peg_node(ctx);
    // The hit peg must be the owner's own node, because adjacency is measured from that node.
    if (!hit || own_peg == nullptr || hit->peg.get() != own_peg) {
        return;
    }
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    const std::vector<int64_t>& rows = own_peg->layout_row_counts();
    std::vector<PegActor*> candidates;
    for (PegActor* peg : ctx.board_peg_nodes()) {
        if (peg == nullptr || peg == own_peg || peg->is_board_empty_slot()) {
            continue;
        }
        const std::shared_ptr<PegItem> item = peg->peg_item();
        // A peg is listed once however many charges it holds, so a neighbour with five charges is
        // as likely to be drawn as one with a single charge.
        if (item && item->has_imperishable_charges() &&
            PegGridAdjacencyScript::are_adjacent(&rows, own_peg, peg)) {
            candidates.push_back(peg);
        }
    }
    // This return also protects the draw below, whose upper bound would be -1 for an empty list.
    if (candidates.empty()) {
        return;
    }
    // The bounds are indices into the list: with three candidates the draw runs from 0 to 2.
    const int64_t pick = eng::Rng::global().randi_range(0, static_cast<int64_t>(candidates.size()) - 1);
    PegActor* picked = candidates[static_cast<size_t>(pick)];
    auto spend = ConsumeImperishableCommand::make(picked->peg_item(), ctx.source_for_owner());
    spend->feedback_position = picked->get_global_position();
    ctx.commit_command(spend);
    // The amount comes from a helper that raises values below 1 to 1, so a setting of 0 still
    // grants one layer. The rule text uses the same helper and shows the same number.
    auto echo = AddRegenerationCommand::make(ball, _layers(), ctx.source_for_owner());
    echo->feedback_position = hit->position;
    ctx.commit_command(echo);
}

eng::Array AdjacentImperishableToBallRegeneration::_text_args(RuleTextContext* /*context*/,
                                                              bool /*rich*/) const {
    return eng::Array{eng::Variant(_layers())};
}

}  // namespace game
