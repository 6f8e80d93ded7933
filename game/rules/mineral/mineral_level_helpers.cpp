/*
 * Answers whether an item counts as a mineral or a gem, and collects the board's gems. An item's
 * own tags are tested first, and the board or the rule context is asked about lent tags only when
 * the own tag is missing. get_board_gems builds on the board form of that test, so gems made by a
 * lent tag are listed too.
 */
#include "game/rules/mineral/mineral_level_helpers.h"

#include <memory>
#include <vector>

#include "game/actions/board/board_members.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

bool MineralLevelHelpers::is_mineral(const Item* item) {
    return item != nullptr && item->has_tag(MINERAL_TAG);
}

namespace {

// A tag the item lacks may still be lent to it by the board's effects.
bool lent_tag(const Item* item, Item::Tag tag, CommandRuntime* runtime) {
    // Without a runtime or its action services nothing can be lent, so the answer falls back to
    // false.
    BoardActionServices* services = runtime != nullptr ? runtime->action_services() : nullptr;
    return services != nullptr && services->item_has_effective_tag(item, tag);
}

}  // namespace

bool MineralLevelHelpers::has_effective_tag(const Item* item, Item::Tag tag, GameplayBoard* board) {
    return item != nullptr &&
           (item->has_tag(tag) || lent_tag(item, tag, RuleHelpers::command_runtime(board)));
}

bool MineralLevelHelpers::has_effective_tag(const Item* item, Item::Tag tag, const RuleContext& ctx) {
    return item != nullptr && (item->has_tag(tag) || ctx.lends_tag(item, tag));
}

std::vector<std::shared_ptr<PegItem>> MineralLevelHelpers::get_board_gems(GameplayBoard* board) {
    std::vector<std::shared_ptr<PegItem>> gems;
    BoardMembers* runtime = RuleHelpers::members(board);
    if (runtime == nullptr) {
        return gems;
    }
    // A slot may be null or hold no item; both are dropped before the tag test.
    for (PegActor* slot : runtime->peg_container_nodes()) {
        std::shared_ptr<PegItem> item = slot != nullptr ? slot->peg_item() : nullptr;
        if (item && !item->board_slot_empty && has_effective_tag(item.get(), GEM_TAG, board)) {
            gems.push_back(std::move(item));
        }
    }
    return gems;
}

}  // namespace game
