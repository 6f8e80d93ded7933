#include "game/rules/mineral/mineral_level_helpers.h"

#include <memory>
#include <vector>

#include "game/items/item.h"
#include "game/items/item_rule.h"

namespace game {

void MineralLevelHelpers::sync_level_stats(Item* item, bool refill) {
    if (item == nullptr) {
        return;
    }
    // A copy: a hook may rewrite the item's rule list while it is walked.
    const std::vector<std::shared_ptr<ItemRule>> rules = item->rules;
    for (const std::shared_ptr<ItemRule>& rule : rules) {
        if (rule && rule->offers_level_stats_sync()) {
            rule->sync_level_stats(*item, refill);
        }
    }
}

}  // namespace game
