#include "game/rules/mineral/mineral_level_helpers.h"

#include <memory>
#include <vector>

#include "game/actions/board/action_runtime.h"
#include "game/actions/board/board_action_services.h"
#include "game/items/item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/level_stats_sync_source.h"

namespace game {

bool MineralLevelHelpers::is_mineral(const Item* item) {
    return item != nullptr && item->has_tag(MINERAL_TAG);
}

bool MineralLevelHelpers::has_effective_tag(const Item* item, Item::Tag tag, GameplayBoard* board) {
    if (item == nullptr) {
        return false;
    }
    if (item->has_tag(tag)) {
        return true;
    }
    auto* runtime = dynamic_cast<ActionRuntime*>(board);
    BoardActionServices* services = runtime != nullptr ? runtime->action_services() : nullptr;
    return services != nullptr && services->item_has_effective_tag(item, tag);
}

std::vector<std::shared_ptr<PegItem>> MineralLevelHelpers::get_board_gems(GameplayBoard* board) {
    std::vector<std::shared_ptr<PegItem>> gems;
    auto* runtime = dynamic_cast<ActionRuntime*>(board);
    if (runtime == nullptr) {
        return gems;
    }
    for (PegActor* slot : runtime->peg_container_nodes()) {
        std::shared_ptr<PegItem> item = slot != nullptr ? slot->peg_item() : nullptr;
        if (item && !item->board_slot_empty && has_effective_tag(item.get(), GEM_TAG, board)) {
            gems.push_back(std::move(item));
        }
    }
    return gems;
}

void MineralLevelHelpers::sync_level_stats(Item* item, bool refill) {
    if (item == nullptr) {
        return;
    }
    // A copy: a hook may rewrite the item's rule list while it is walked.
    const std::vector<std::shared_ptr<ItemRule>> rules = item->rules;
    for (const std::shared_ptr<ItemRule>& rule : rules) {
        if (auto* source = dynamic_cast<LevelStatsSyncSource*>(rule.get())) {
            source->sync_level_stats(*item, refill);
        }
    }
}

}  // namespace game
