/*
 * At round start the handler finds the owner's peg on the board and commits a permanent destroy of
 * it.
 */
#include "game/rules/destroy/blue_cheese_behavior.h"

#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BlueCheeseBehavior::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::ROUND_START,
                      ActionPhase::AFTER, ActionRole::BOARD_PEG, &BlueCheeseBehavior::on_round_start);
}

void BlueCheeseBehavior::on_round_start(RuleContext& ctx) {
    PegActor* peg = RuleHelpers::owner_peg_node(ctx);
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    // When the context gives no peg node, the board is searched for the peg holding this very
    // item. The match is by pointer, so another peg of the same kind is not taken by mistake.
    if (peg == nullptr && owner != nullptr) {
        for (PegActor* candidate : ctx.board_peg_nodes()) {
            if (candidate != nullptr && candidate->peg_item().get() == owner) {
                peg = candidate;
                break;
            }
        }
    }
    // An owner that is not on the board destroys nothing.
    if (peg == nullptr) {
        return;
    }
    RuleHelpers::commit_self_destroy(ctx, peg, nullptr, "perm");
}

}  // namespace game
