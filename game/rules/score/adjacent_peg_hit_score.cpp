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
    // a board are not next to the one hit, so the slots are compared (in the layout's kept table)
    // before the board is asked.
    const std::vector<int64_t>& rows = own_peg->layout_row_counts();
    if (!PegGridAdjacencyScript::are_adjacent(&rows, own_peg, hit_peg)) {
        return;
    }
    BoardMembers* runtime = RuleHelpers::members(ctx);
    if (runtime == nullptr) {
        return;
    }
    // A list kept between hits and read again only when the container's stamp moves; used only
    // here, before anything can call back into this rule. A slot stands at its index in the
    // container, so each peg is looked for there first.
    static thread_local std::vector<PegActor*> container;
    static thread_local uint64_t container_stamp = 0;
    container_stamp = runtime->peg_container_nodes_since(container, container_stamp);
    const auto holds = [&](PegActor* peg) {
        const int64_t slot = peg->slot_index();
        if (slot >= 0 && static_cast<size_t>(slot) < container.size() &&
            container[static_cast<size_t>(slot)] == peg) {
            return true;
        }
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
        // The ends as typed fields: they become parameters only where an effect is played.
        EmitVfxCommandRef command = EmitVfxCommand::make_in_place("peg.coil_counter_lightning", origin);
        command->draw_between(origin, own_peg->get_global_position());
        ctx.commit_command(std::move(command));
    }
}

eng::Array AdjacentPegHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_format_hit_score_layers(context, static_cast<double>(hit_score_layers)))};
}

}  // namespace game
