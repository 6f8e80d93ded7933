#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object_id.h"
#include "game/actions/gameplay_action.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_target.h"

namespace game {

class BoardMembers;
class BucketItem;
class GameplayBoard;
class PegItem;
class RelicItem;
class RunCatalog;

/// Collects the participants of an action raised without them: every item whose rules may react,
/// each in a role, in a fixed order that orders the rules' reactions. One per ActionResolver,
/// set up with its runtime's catalogue and board members (not owned; both null, or both set).
class ParticipantCollector {
public:
    void setup(RunCatalog* catalog, BoardMembers* members);

    /// Participant records kept for reuse at most.
    static constexpr size_t MAX_SPARE_TARGETS = 64;

    /// The participants for the action's type and payload; absent payload keys add nobody.
    std::vector<ActionTargetRef> collect(const GameplayAction& action) const;
    /// The same participants into `out`, emptied first; its storage is kept.
    void collect_into(const GameplayAction& action, std::vector<ActionTargetRef>& out) const;
    /// Takes back a finished action's participant list: the list's storage and every record in it
    /// that nobody else holds serve the next `collect`, which then allocates nothing for them.
    void recycle(std::vector<ActionTargetRef>&& participants);
    /// Takes back the records of a finished list that nobody else holds, for the next collection,
    /// and empties the list; its storage stays with the caller.
    void recycle_records(std::vector<ActionTargetRef>& participants);
    /// Takes back a finished collected list whole, and empties `participants`: the next
    /// collection writes over it in place, so a participant found at the same place again costs
    /// nothing, and a record the list alone held serves as a new one. A second list handed back
    /// before that collection is taken back as `recycle_records` would.
    void keep_list(std::vector<ActionTargetRef>& participants);
    /// The role of each participant the last `collect` listed, by position: what their role texts
    /// say, known without reading them.
    const std::vector<ActionRole>& collected_roles() const {
        return _collected_hit ? _hit.roles : _collected_roles;
    }
    /// The board slot of each board peg the last `collect` listed, in list order.
    const std::vector<uint32_t>& collected_board_peg_slots() const {
        return _collected_hit ? _hit.board_peg_slots : _collected_board_peg_slots;
    }
    /// Moves on whenever a kept board-peg record is replaced or the board's slot count changes:
    /// while it is the same, a slot names the same record, and so the same item, as before.
    uint64_t board_peg_records_version() const { return _board_peg_records_version; }

private:
    void _collect(const GameplayAction& action, std::vector<ActionTargetRef>& out) const;
    /// `collect_into` for an action the last hit's list does not serve: the list written anew.
    [[gnu::noinline]] void _collect_anew(const GameplayAction& action, std::vector<ActionTargetRef>& out,
                                         bool hit) const;
    /// Writes at the current place of `out`: over what the kept list held there, or at its end.
    void _add(std::vector<ActionTargetRef>& out, ActionRole role, ActionTargetRef target) const {
        if (_write_at < out.size()) {
            if (out[_write_at] != target) {
                out[_write_at] = std::move(target);
            }
        } else {
            out.push_back(std::move(target));
        }
        ++_write_at;
        _collected_roles.push_back(role);
    }
    /// `_add` of a kept record: a share is taken only when the place holds another.
    void _put_at(std::vector<ActionTargetRef>& out, ActionRole role, const ActionTargetRef& kept) const {
        if (_write_at < out.size()) {
            _put_listed(out[_write_at], kept.get(), kept);
        } else {
            out.push_back(kept);
        }
        ++_write_at;
        _collected_roles.push_back(role);
    }
    /// A kept record into its place of the list being written over: the place most often holds it
    /// already, and is then left as it is.
    static void _put_listed(ActionTargetRef& place, const ActionTarget* record, const ActionTargetRef& kept) {
        if (place.get() != record) {
            place = kept;
        }
    }
    /// Whether the record at the current place, which the last list alone held, is already what
    /// a new record for `role` would be: the item, and of the actors exactly those given. It then
    /// stays where it is, and nobody can tell it from a new one.
    bool _placed_is(ActionRole role, const Item* item, const PegActor* peg, const BallActor* ball) const;
    /// Lists the record at the current place again, as it is.
    void _keep_placed(ActionRole role) const {
        ++_write_at;
        _collected_roles.push_back(role);
    }
    /// A record for the peg, or for the ball carrying `item` (its own without one), at the
    /// current place: the one there when it is already that record.
    void _add_peg(std::vector<ActionTargetRef>& out, ActionRole role, PegActor* peg,
                  eng::ObjectId id = eng::ObjectId()) const;
    void _add_ball(std::vector<ActionTargetRef>& out, ActionRole role, BallActor* ball,
                   const ItemRef& item) const;
    ActionTargetRef _take_target() const;
    ActionTargetRef _peg_target(ActionRole role, PegActor* peg) const;
    ActionTargetRef _ball_target(ActionRole role, BallActor* ball) const;
    ActionTargetRef _bucket_target(ActionRole role, BucketActor* bucket) const;
    ActionTargetRef _item_target(ActionRole role, ItemRef item) const;
    void _append_peg(std::vector<ActionTargetRef>& out, ActionRole role, PegActor* peg) const;
    void _append_ball(std::vector<ActionTargetRef>& out, ActionRole role, BallActor* ball) const;
    void _append_board_pegs(std::vector<ActionTargetRef>& out, const PegActor* excluded_peg,
                            const std::string& excluded_item_id) const;
    void _append_field_buckets(std::vector<ActionTargetRef>& out, const BucketActor* excluded_bucket) const;
    void _append_equipped_relics(std::vector<ActionTargetRef>& out) const;
    void _append_equipped_balls(std::vector<ActionTargetRef>& out) const;

    RunCatalog* _catalog = nullptr;
    BoardMembers* _members = nullptr;
    bool _members_are_catalog = false;
    // Filled by `recycle`, drawn on by `collect` (a const query that reuses storage).
    mutable std::vector<ActionTargetRef> _spare_list;
    mutable std::vector<ActionTargetRef> _spare_targets;
    /// The last list handed back by `keep_list`, and while a collection runs, the list it writes
    /// and the place it has reached.
    mutable std::vector<ActionTargetRef> _kept_list;
    mutable std::vector<ActionTargetRef>* _writing = nullptr;
    mutable size_t _write_at = 0;
    /// The board's pegs and buckets as last asked for; the storage is kept between actions.
    mutable std::vector<PegActor*> _board_pegs;
    mutable std::vector<BucketActor*> _field_buckets;
    /// The board-peg and field-bucket records of the last actions, by position on the board: a
    /// record is never changed once listed, so while its actor and item are the same it serves
    /// every later action as it is, instead of a new record for each of the board's members.
    mutable std::vector<ActionTargetRef> _board_peg_targets;
    mutable std::vector<ActionTargetRef> _field_bucket_targets;
    /// The container stamps the lists above were read at (0: not known).
    mutable uint64_t _board_pegs_stamp = 0;
    mutable uint64_t _field_buckets_stamp = 0;
    /// What a slot held when the board was last read in full: its peg and that peg's item.
    struct BoardPegSlot {
        const PegActor* peg = nullptr;
        const PegItem* item = nullptr;
    };
    /// A slot the last full read listed, in slot order: its peg, its item, and its record.
    struct ListedPeg {
        const PegActor* peg = nullptr;
        const PegItem* item = nullptr;
        const ActionTarget* record = nullptr;
        uint32_t slot = 0;
    };
    /// Whether the board as it stands is the board `_board_listed` was read from.
    bool _board_pegs_unchanged(uint64_t stamp, uint64_t items_stamp) const;
    /// Reads every slot again and lists those with a placed peg, keeping each record that still
    /// names the same peg and item.
    void _read_board_pegs() const;
    mutable std::vector<BoardPegSlot> _board_peg_known;
    mutable std::vector<ListedPeg> _board_listed;
    mutable bool _board_listed_valid = false;
    /// The members' item stamp `_board_listed` was last found true at (0: not known).
    mutable uint64_t _board_items_stamp = 0;
    /// The same for the field's buckets: what each slot held at the last full read, and the
    /// slots it listed.
    struct FieldBucketSlot {
        const BucketActor* bucket = nullptr;
        const BucketItem* item = nullptr;
    };
    struct ListedBucket {
        const BucketActor* bucket = nullptr;
        const ActionTarget* record = nullptr;
        uint32_t slot = 0;
    };
    bool _field_buckets_unchanged(uint64_t stamp, uint64_t items_stamp) const;
    void _read_field_buckets() const;
    mutable std::vector<FieldBucketSlot> _field_bucket_known;
    mutable std::vector<ListedBucket> _field_listed;
    mutable bool _field_listed_valid = false;
    mutable uint64_t _field_items_stamp = 0;
    /// The hit pegs' records by the peg's address, a few dozen places: a record is never changed
    /// once listed, so while its peg lives and carries the same item it serves every later hit
    /// of that peg as it is, shared, instead of a record written anew for every hit. Emptied
    /// whenever the board's records change, so a peg taken off the board lets go of its item.
    static constexpr size_t TARGET_PEG_PLACES = 128;
    mutable std::array<ActionTargetRef, TARGET_PEG_PLACES> _target_pegs;
    /// The kept record of `peg` (whose object id is `id`, when known) as the target of its hit,
    /// made when there is none for it.
    const ActionTargetRef& _target_peg_record(PegActor* peg, eng::ObjectId id) const;
    /// The same records for the board's pegs, by slot, so that no two of them share a place.
    mutable std::vector<ActionTargetRef> _board_hit_targets;
    /// The relics of the action being collected; the storage is kept between actions.
    mutable std::vector<std::shared_ptr<RelicItem>> _relics;
    mutable std::vector<ActionRole> _collected_roles;
    mutable std::vector<uint32_t> _collected_board_peg_slots;
    mutable uint64_t _board_peg_records_version = 1;

    /// The place in `_board_listed` of the peg with that id, or -1: read from a small table made
    /// with the list.
    int64_t _listed_place_of(eng::ObjectId peg) const;
    void _index_board_listed() const;
    /// Ids of `_board_listed`'s pegs by place, and a table of places + 1 (0: none) by id.
    mutable std::vector<eng::ObjectId> _board_listed_ids;
    mutable std::vector<uint32_t> _board_listed_by_id;
    /// Whether the two above were made from `_board_listed` as it stands.
    mutable bool _board_listed_indexed = false;
    /// Whether the collection running read a members stamp.
    mutable bool _members_known = false;

    /// The last peg hit's list as the next hit finds it. Hit after hit the board's pegs, the
    /// field's buckets and the relics stand as they did (the members' one stamp says so), and the
    /// list handed back is the very list that hit wrote (its bytes say so): it is then kept apart
    /// from other actions' lists (a hit's damage to its peg is collected between two hits), and
    /// the next hit writes only its own peg and ball into it, and moves the gap its peg leaves
    /// among the board's pegs. Everything else stays where it is, its roles and board slots too.
    struct KeptHit {
        bool valid = false;
        uint64_t members_stamp = 0;
        /// The hit peg's place in `_board_listed`, left out of the list's board pegs.
        size_t excluded = 0;
        /// The list as written, byte for byte: which records stood at each place.
        std::vector<unsigned char> image;
        /// The roles and board slots of the list, as `collected_roles` and
        /// `collected_board_peg_slots` give them after a hit.
        std::vector<ActionRole> roles;
        std::vector<uint32_t> board_peg_slots;
        /// Where the relics start, and the board each relic had been told when listed: the board
        /// tells an equipped relic it acts for it as it lists it, so one told another since is
        /// listed again in full.
        size_t relics_first = 0;
        std::vector<const GameplayBoard*> relic_boards;
        /// The list as the collection that wrote it left it: the vector itself, its storage and
        /// size, and the collection's number. Only a collection writes a collected list, so while
        /// no other has run since, that very vector holding that storage is the list as written,
        /// and needs no comparing byte for byte.
        const std::vector<ActionTargetRef>* list = nullptr;
        const ActionTargetRef* list_data = nullptr;
        size_t list_size = 0;
        uint64_t collection = 0;
        /// The board record of the hit peg, which the list leaves out, held while the list lacks
        /// it: the gap then moves by handing records between the list and this place, and no
        /// share is taken or let go for it. Let go of with the board's records.
        ActionTargetRef gap;
    };
    /// Writes the hit into the last hit's list `out` when that list and the board allow it; false,
    /// with `out` untouched, when the hit needs a full collection.
    bool _rewrite_kept_hit(const GameplayAction& action, std::vector<ActionTargetRef>& out) const;
    /// After a full collection of a peg hit: keeps what the next hit needs to write over it.
    void _keep_hit(const GameplayAction& action, const std::vector<ActionTargetRef>& out,
                   uint64_t members_stamp) const;
    void _image_of(const std::vector<ActionTargetRef>& out) const;
    /// `_image_of` for the places [first, end) alone. A hit rewrites two or three places, so each is
    /// copied on its own, a copy of known size that needs no call.
    void _image_at(const std::vector<ActionTargetRef>& out, size_t first, size_t end) const {
        unsigned char* const image = _hit.image.data();
        for (size_t at = first; at < end; ++at) {
            std::memcpy(image + at * sizeof(ActionTargetRef), static_cast<const void*>(out.data() + at),
                        sizeof(ActionTargetRef));
        }
    }
    mutable KeptHit _hit;
    /// The last hit's list once handed back, for the next hit alone.
    mutable std::vector<ActionTargetRef> _kept_hit_list;
    /// Whether the last collection was of a peg hit whose list `_hit` keeps.
    mutable bool _collected_hit = false;
    /// Whether `list` is, place for place, the list `_hit` keeps.
    bool _is_kept_hit(const std::vector<ActionTargetRef>& list) const;
    /// Whether `list` is the very vector the last collection wrote as the list `_hit` keeps, with
    /// that storage and size, and no collection has run since: only a collection writes a
    /// collected list, so it holds what that one wrote.
    bool _is_list_as_written(const std::vector<ActionTargetRef>& list) const {
        return _hit.valid && !list.empty() && &list == _hit.list && list.data() == _hit.list_data &&
               list.size() == _hit.list_size && _hit.collection == _collections;
    }
    /// `keep_list` for any other list, or one that must be compared place for place.
    [[gnu::noinline]] void _keep_other_list(std::vector<ActionTargetRef>& participants);
    /// Notes the list the collection just wrote as the one `_hit` keeps.
    void _note_kept_list(const std::vector<ActionTargetRef>& out) const {
        _hit.list = &out;
        _hit.list_data = out.data();
        _hit.list_size = out.size();
        _hit.collection = _collections;
    }
    /// Moves on with every collection.
    mutable uint64_t _collections = 0;
};

}  // namespace game
