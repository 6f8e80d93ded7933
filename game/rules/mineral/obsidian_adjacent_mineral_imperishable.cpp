/*
 * Hands imperishable charges to the pegs around the owner once a round has started. The handler
 * finds the owner's node on the board, walks the slots and commits one command for each occupied
 * neighbour. No tag is tested, so a neighbour need not be a mineral. The charges field sets both
 * the amount given and the number in the text.
 */
#include "game/rules/mineral/obsidian_adjacent_mineral_imperishable.h"

#include "game/actions/board/board_members.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/peg_grid_adjacency_script.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void ObsidianAdjacentMineralImperishable::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("charges", &charges);
}

void ObsidianAdjacentMineralImperishable::setup_rules(RuleRegistry& registry, Item* owner,
                                                      int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::ROUND_START,
                      ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &ObsidianAdjacentMineralImperishable::on_round_start);
}

void ObsidianAdjacentMineralImperishable::on_round_start(RuleContext& ctx) {
    BoardMembers* runtime = RuleHelpers::members(ctx);
    if (runtime == nullptr) {
        return;
    }
    const std::vector<PegActor*> slots = runtime->peg_container_nodes();
    PegActor* own = RuleHelpers::owner_peg_node(ctx);
    const Item* owner_item = ctx.owner ? ctx.owner->item.get() : nullptr;
    // Searches by item identity only when no owner node was found directly, and stops at the first
    // match because `own` is then set.
    for (size_t i = 0; own == nullptr && owner_item != nullptr && i < slots.size(); ++i) {
        if (slots[i] != nullptr && slots[i]->peg_item().get() == owner_item) {
            own = slots[i];
        }
    }
    if (own == nullptr) {
        return;
    }
    const std::vector<int64_t>& rows = own->layout_row_counts();
    for (PegActor* slot : slots) {
        const std::shared_ptr<PegItem> item = slot != nullptr ? slot->peg_item() : nullptr;
        // The order matters: a null or empty slot is skipped before its position is compared. The
        // owner itself gets nothing.
        if (slot == own || !item || item->board_slot_empty ||
            !PegGridAdjacencyScript::are_adjacent(&rows, own, slot)) {
            continue;
        }
        // Each neighbour gets the full amount, not a share: with 2 charges and three occupied
        // neighbours, three commands of 2 are committed.
        auto command = AddImperishableCommand::make(item, charges, ctx.source_for_owner());
        command->feedback_position = slot->get_global_position();
        ctx.commit_command(command);
    }
}

eng::Array ObsidianAdjacentMineralImperishable::_text_args(RuleTextContext* /*context*/,
                                                           bool /*rich*/) const {
    return eng::Array{eng::Variant(charges)};
}

}  // namespace game
