#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/items/gameplay_board.h"
#include "game/items/item.h"

namespace game {

class BallItem;
class BoardActionServices;
class BoardBallServices;
class BoardBucketField;
class BoardCommandScheduler;
class BoardDestroyServices;
class BoardFeedback;
class BoardPegField;
class BoardRoundServices;
class BoardScore;
class BucketActor;
class PegActor;
class RelicItem;
class RunState;

/// The runtime an action resolver, its participant collector and its command handlers work on:
/// the play board (every sub-runtime present) or the loadout service (run state and catalogue
/// only; every board accessor gives null or empty). A handler whose runtime lacks what it needs
/// does nothing. The runtime owns its sub-runtimes; the pointers are valid while it lives.
class ActionRuntime : public GameplayBoard {
public:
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
    /// True on the play board, whose relics are told which board they act on.
    virtual bool offers_event_relics() = 0;
    virtual std::vector<std::shared_ptr<RelicItem>> event_relics() = 0;
    /// The peg container's and bucket container's children in order (not owning); empty when the
    /// runtime has none.
    virtual std::vector<PegActor*> peg_container_nodes() = 0;
    virtual std::vector<BucketActor*> bucket_container_nodes() = 0;
    /// The physics frame counter since start.
    virtual int64_t physics_frame_counter() = 0;
    /// The catalogue ids (keys, value true) of the unique definitions among `definitions` that
    /// the run cannot take again: owned already or waiting in a unique peg transform.
    virtual eng::Dictionary unavailable_unique_peg_catalog_ids(const std::vector<ItemRef>& /*definitions*/) {
        return {};
    }
    /// The count of player launches on the current play screen; -1 without a shot budget.
    virtual int64_t shot_sequence() { return -1; }

    /// Adds a new owned item without equipping it (its acquisition rules resolve at once).
    virtual void add_item_to_run(ItemRef item) = 0;
    /// The play screen animates the item into the bag.
    virtual void emit_item_fly_to_bag_requested(const ItemRef& item, eng::Vector2 position) = 0;
    /// Removes an owned relic through the loadout service; false when no service is at hand.
    virtual bool remove_relic_from_run(const std::string& relic_id) = 0;

    // Sub-runtimes; null when the runtime has none.
    virtual BoardCommandScheduler* commands() = 0;
    virtual BoardDestroyServices* destroy() = 0;
    virtual BoardActionServices* action_services() = 0;
    virtual BoardBallServices* balls() = 0;
    virtual BoardPegField* pegs() = 0;
    virtual BoardBucketField* buckets() = 0;
    virtual BoardFeedback* feedback() = 0;
    /// The round's score and the run's cash; the play board's, null elsewhere.
    virtual BoardScore* round_score() = 0;
    /// Round runtime, score breakdown and shot budget together.
    virtual BoardRoundServices* rounds() = 0;
};

}  // namespace game
