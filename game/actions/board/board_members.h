#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class BucketActor;
class PegActor;
class RelicItem;

/// What stands on the play board right now, for the resolver's participant collector: the pegs
/// and buckets in order, the relics told which board they act on, and the board's clocks.
/// Outside the play board every list is empty.
class BoardMembers {
public:
    virtual ~BoardMembers() = default;

    /// True on the play board, whose relics are told which board they act on.
    virtual bool offers_event_relics() = 0;
    virtual std::vector<std::shared_ptr<RelicItem>> event_relics() = 0;
    /// `event_relics` and then the catalogue's `active_bag_relics` appended to `out`, whose storage
    /// is kept, all read from the run at once: for the collector, which asks per action. False,
    /// with nothing appended, where the two must be asked apart.
    virtual bool append_event_and_bag_relics(std::vector<std::shared_ptr<RelicItem>>& /*out*/) {
        return false;
    }
    /// The peg container's and bucket container's children in order (not owning); empty when the
    /// runtime has none.
    virtual std::vector<PegActor*> peg_container_nodes() = 0;
    virtual std::vector<BucketActor*> bucket_container_nodes() = 0;
    /// The same lists into `out`, whose storage is kept: for the collector, which asks per action.
    virtual void peg_container_nodes_into(std::vector<PegActor*>& out) { out = peg_container_nodes(); }
    virtual void bucket_container_nodes_into(std::vector<BucketActor*>& out) {
        out = bucket_container_nodes();
    }
    /// The same lists into `out` unless `stamp` is still the stamp of the list `out` holds, which
    /// is then left as it is; the stamp of the list now in `out`. A stamp is the same on two calls
    /// only while the container and its children are the same objects in the same order; 0, never
    /// matched, where that is not known.
    virtual uint64_t peg_container_nodes_since(std::vector<PegActor*>& out, uint64_t stamp) {
        (void)stamp;
        peg_container_nodes_into(out);
        return 0;
    }
    virtual uint64_t bucket_container_nodes_since(std::vector<BucketActor*>& out, uint64_t stamp) {
        (void)stamp;
        bucket_container_nodes_into(out);
        return 0;
    }
    /// Moves on whenever a peg of the board is given another item or none; while it and the peg
    /// container's stamp are both the same, every slot holds the item it held. 0, never matched,
    /// where that is not known: the collector then compares each slot's item.
    virtual uint64_t peg_items_stamp() { return 0; }
    /// The same for the cards of the field's buckets.
    virtual uint64_t bucket_items_stamp() { return 0; }
    /// One stamp for all that the lists above and the relics give: the same on two calls only
    /// while both containers hold the same children in the same order, none given another item,
    /// and the run's equipped and bag relics are the same. 0, never matched, where that is not
    /// known.
    virtual uint64_t members_stamp() { return 0; }
    /// The physics frame counter since start.
    virtual int64_t physics_frame_counter() = 0;
    /// The count of player launches on the current play screen; -1 without a shot budget.
    virtual int64_t shot_sequence() { return -1; }
};

}  // namespace game
