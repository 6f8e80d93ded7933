#include "game/rules/score/adjacent_peg_hit_score.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/actions/board/board_members.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/peg_grid_adjacency_script.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AdjacentPegHitScore::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
}

void AdjacentPegHitScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::BOARD_PEG, &AdjacentPegHitScore::on_peg_hit);
}

void AdjacentPegHitScore::on_peg_hit(RuleContext& ctx) {
    const HitEventRef& hit = RuleHelpers::valid_hit(ctx);
    PegActor* hit_peg = hit ? hit->peg.get() : nullptr;
    PegActor* own_peg = RuleHelpers::owner_peg_node(ctx);
    if (hit_peg == nullptr || own_peg == nullptr || own_peg == hit_peg) {
        return;
    }
    // Both pegs share the container, so the owner's layout tells the rows of either. Most pegs of
    // a board are not next to the one hit, so the slots are compared before the board is asked.
    const std::vector<int64_t>& rows = own_peg->layout_row_counts();
    if (!PegGridAdjacencyScript::are_adjacent(&rows, own_peg, hit_peg)) {
        return;
    }
    BoardMembers* runtime = RuleHelpers::members(ctx);
    if (runtime == nullptr) {
        return;
    }
    // Read into a list kept between hits, which spares an allocation per neighbour hit. Filled
    // anew on every read and used only here, before anything can call back into this rule.
    static thread_local std::vector<PegActor*> container;
    runtime->peg_container_nodes_into(container);
    const auto holds = [&](PegActor* peg) {
        return std::find(container.begin(), container.end(), peg) != container.end();
    };
    if (!holds(hit_peg) || !holds(own_peg)) {
        return;
    }
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    const ItemRef own_item = ctx.owner->item;
    const double factor =
        _hit_score_ball_score_factor(ctx, static_cast<double>(hit_score_layers), own_item.get());
    const double added = _add_hit_score_from_ball_base(&ctx, ball, factor, own_item, own_item);
    if (added > 0.0) {
        const eng::Vector2 origin = hit_peg->get_global_position();
        // Filled in place: the list form makes and copies a Variant per key and value.
        EmitVfxCommandRef command = EmitVfxCommand::make_in_place("peg.coil_counter_lightning", origin);
        command->params.reserve(2);
        command->params.emplace("origin", origin);
        command->params.emplace("target", own_peg->get_global_position());
        ctx.commit_command(std::move(command));
    }
}

eng::Array AdjacentPegHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_format_hit_score_layers(context, static_cast<double>(hit_score_layers)))};
}

}  // namespace game
