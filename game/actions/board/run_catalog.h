#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item.h"

namespace game {

class BallItem;
class RelicItem;
class RunState;

/// The run and its item catalogue as the action engine reads them: the run state, the owned
/// items and the catalogue's definitions. The play board and the loadout service both answer;
/// a runtime without catalogue answers null or empty.
class RunCatalog {
public:
    virtual ~RunCatalog() = default;

    virtual RunState* run_state() = 0;
    /// True when the runtime has an item catalogue (the lookups below then answer).
    virtual bool has_database() = 0;
    /// The run's owned item with that instance id, or null.
    virtual ItemRef find_item_by_id(std::string_view item_id) = 0;
    /// The catalogue's definition of that catalogue id (rules clone it, never change it); null
    /// for an unknown id or a runtime without catalogue.
    virtual ItemRef get_item_template(std::string_view /*catalog_id*/) { return nullptr; }
    virtual std::vector<std::shared_ptr<BallItem>> equipped_balls() = 0;
    virtual std::vector<std::shared_ptr<RelicItem>> equipped_relics() = 0;
    /// Relics that act while in the bag and are not equipped.
    virtual std::vector<std::shared_ptr<RelicItem>> active_bag_relics() = 0;
    /// The catalogue ids (keys, value true) of the unique definitions among `definitions` that
    /// the run cannot take again: owned already or waiting in a unique peg transform.
    virtual eng::Dictionary unavailable_unique_peg_catalog_ids(const std::vector<ItemRef>& /*definitions*/) {
        return {};
    }
};

}  // namespace game
