#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/items/item.h"

namespace game {

/// How a command gives the run an item or takes one away, and shows it: only the handlers of
/// the bag commands change the run's items this way.
class RunItemChanges {
public:
    virtual ~RunItemChanges() = default;

    /// Adds a new owned item without equipping it (its acquisition rules resolve at once).
    virtual void add_item_to_run(ItemRef item) = 0;
    /// The play screen animates the item into the bag.
    virtual void emit_item_fly_to_bag_requested(const ItemRef& item, eng::Vector2 position) = 0;
    /// Removes an owned relic through the loadout service; false when no service is at hand.
    virtual bool remove_relic_from_run(const std::string& relic_id) = 0;
};

}  // namespace game
