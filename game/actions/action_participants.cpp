#include "game/actions/action_participants.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "game/actions/board/board_members.h"
#include "game/actions/board/run_catalog.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"

namespace game {

namespace {

/// Payload reads without copying the stored value.
template <class T>
T* payload_actor(const GameplayAction& action, PayloadKey key) {
    const ActionValue* value = action.payload.lookup(key);
    return value ? value->actor<T>() : nullptr;
}

template <class T = Item>
std::shared_ptr<T> payload_item(const GameplayAction& action, PayloadKey key) {
    const ActionValue* value = action.payload.lookup(key);
    return value ? value->item<T>() : nullptr;
}

bool is_one_of(std::string_view type, std::initializer_list<std::string_view> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

/// The id named by payload "excluded_peg_item": an item's id, or the id given as text.
std::string excluded_item_id(const GameplayAction& action) {
    const ActionValue value = action.get_payload("excluded_peg_item");
    if (ItemRef item = value.item()) {
        return item->id();
    }
    return value.is_value() ? value.as_string() : std::string();
}

bool is_peg_hit(const GameplayAction& action) {
    const std::string_view type = action.action_type;
    return ActionType::PEG_HIT == type || ActionType::PEG_HIT_INVALID == type;
}

/// Whether the members as they stand are those a list was read from: the same members in the same
/// order (the container's stamp), and, with the members' item stamp also the same, none given
/// another item. Without that stamp, each slot's item is compared with the one it had.
template <class Known, class Holds>
bool members_unchanged(bool listed, uint64_t stamp, uint64_t listed_stamp, uint64_t items_stamp,
                       uint64_t listed_items_stamp, const std::vector<Known>& known, Holds holds_same) {
    if (!listed || stamp == 0 || stamp != listed_stamp) {
        return false;
    }
    if (items_stamp != 0 && items_stamp == listed_items_stamp) {
        return true;
    }
    return std::all_of(known.begin(), known.end(), holds_same);
}

}  // namespace

void ParticipantCollector::setup(RunCatalog* catalog, BoardMembers* members) {
    _catalog = catalog;
    _members = members;
    // Only one object answering both may give its relics and the catalogue's bag ones at once.
    _members_are_catalog = catalog != nullptr && members != nullptr &&
                           dynamic_cast<const void*>(catalog) == dynamic_cast<const void*>(members);
}

std::vector<ActionTargetRef> ParticipantCollector::collect(const GameplayAction& action) const {
    // The storage of a finished action's list when there is one; most actions have a handful of
    // participants, and one allocation covers a new list.
    std::vector<ActionTargetRef> out = std::move(_spare_list);
    _spare_list.clear();
    collect_into(action, out);
    return out;
}

void ParticipantCollector::_image_of(const std::vector<ActionTargetRef>& out) const {
    const size_t bytes = out.size() * sizeof(ActionTargetRef);
    _hit.image.resize(bytes);
    if (bytes != 0) {
        std::memcpy(_hit.image.data(), static_cast<const void*>(out.data()), bytes);
    }
}

void ParticipantCollector::_keep_hit(const GameplayAction& action, const std::vector<ActionTargetRef>& out,
                                     uint64_t members_stamp) const {
    // Only the common shape is kept: the hit's peg and ball as actors, the peg among the board's.
    const ActionValue* peg_value = action.payload.lookup("peg");
    const ActionValue* ball_value = action.payload.lookup("ball");
    if (peg_value == nullptr || ball_value == nullptr || !_board_listed_valid || _board_listed.empty() ||
        !_field_listed_valid || out.size() < 2 || !out[0] || !out[1]) {
        return;
    }
    const int64_t excluded = _listed_place_of(peg_value->actor_id());
    const eng::ObjectId ball_id = ball_value->actor_id();
    if (excluded < 0 || out[0]->peg.object_id() != peg_value->actor_id() || !ball_id.is_valid() ||
        out[1]->ball.object_id() != ball_id || _collected_roles.size() != out.size() ||
        _collected_roles[0] != ActionRole::TARGET_PEG || _collected_roles[1] != ActionRole::SOURCE_BALL) {
        return;
    }
    const size_t board_pegs = _board_listed.size() - 1;
    const size_t relics_first = 2 + board_pegs + _field_listed.size();
    if (_collected_board_peg_slots.size() != board_pegs || out.size() < relics_first) {
        return;
    }
    _hit.relic_boards.clear();
    for (size_t at = relics_first; at < out.size(); ++at) {
        if (_collected_roles[at] != ActionRole::EQUIPPED_RELIC || !out[at]->item) {
            return;
        }
        // Listed from the relics the run gives, so a relic.
        _hit.relic_boards.push_back(static_cast<const RelicItem*>(out[at]->item.get())->board);
    }
    _hit.members_stamp = members_stamp;
    _hit.excluded = static_cast<size_t>(excluded);
    _hit.gap = _board_peg_targets[_board_listed[_hit.excluded].slot];
    _hit.relics_first = relics_first;
    _image_of(out);
    _hit.roles = _collected_roles;
    _hit.board_peg_slots = _collected_board_peg_slots;
    _hit.valid = true;
    _collected_hit = true;
}

bool ParticipantCollector::_is_kept_hit(const std::vector<ActionTargetRef>& list) const {
    // The handles themselves, as bytes: while the list holds its records, equal bytes name the
    // same records in the same places.
    if (!_hit.valid || list.empty()) {
        return false;
    }
    if (_is_list_as_written(list)) {
        return true;
    }
    const size_t bytes = list.size() * sizeof(ActionTargetRef);
    return bytes == _hit.image.size() &&
           std::memcmp(static_cast<const void*>(list.data()), _hit.image.data(), bytes) == 0;
}

// Written into `collect_into`, its one caller: a hit passes through no call of its own for it.
[[gnu::always_inline]] inline bool ParticipantCollector::_rewrite_kept_hit(
    const GameplayAction& action, std::vector<ActionTargetRef>& out) const {
    // Asked only of a peg hit (`collect_into` has told), and `out` is the kept hit list: the one
    // the last hit wrote, as `keep_list` found it.
    const uint64_t stamp = _members->members_stamp();
    if (stamp == 0 || stamp != _hit.members_stamp) {
        return false;
    }
    for (size_t i = 0; i < _hit.relic_boards.size(); ++i) {
        if (static_cast<const RelicItem*>(out[_hit.relics_first + i]->item.get())->board !=
            _hit.relic_boards[i]) {
            return false;
        }
    }
    // The hit's peg, found among the board's by its id: while the stamp holds, every listed peg
    // is alive on the board, carrying the item it was listed with.
    const ActionValue* peg_value = action.payload.lookup("peg");
    const int64_t found = peg_value != nullptr ? _listed_place_of(peg_value->actor_id()) : -1;
    const ActionValue* ball_value = action.payload.lookup("ball");
    const eng::ObjectId ball_id = ball_value != nullptr ? ball_value->actor_id() : eng::ObjectId();
    if (found < 0 || !ball_id.is_valid()) {
        return false;
    }
    // The ball: the one the last hit listed while it lives, else the payload's, which must live.
    const ActionTarget* placed_ball = out[1].get();
    BallActor* ball = placed_ball->ball.object_id() == ball_id ? placed_ball->ball.get() : nullptr;
    if (ball == nullptr) {
        ball = payload_actor<BallActor>(action, "ball");
        if (ball == nullptr) {
            return false;
        }
    }
    // The ball's item as the payload gives it, read where it stands: a share of it is taken only
    // for a new record.
    const ActionValue* given = action.payload.lookup("settlement_ball_item");
    if (given == nullptr || !given->is_item()) {
        given = action.payload.lookup("ball_item");
        if (given != nullptr && !given->is_item()) {
            given = nullptr;
        }
    }

    // From here on the hit is written: its peg's record first.
    const ListedPeg& entry = _board_listed[static_cast<size_t>(found)];
    PegActor* peg = const_cast<PegActor*>(entry.peg);
    ActionTargetRef& kept = _board_hit_targets[entry.slot];
    if (!kept || kept->item.get() != entry.item || kept->peg.object_id() != peg_value->actor_id()) {
        kept = std::make_shared<ActionTarget>();
        kept->reset_to_peg(ActionRole::TARGET_PEG, peg);
    }
    _put_listed(out[0], kept.get(), kept);

    // The ball's record stays while the list alone holds it and it names this ball and item.
    const Item* item = given != nullptr ? given->item_ptr() : ball->item().get();
    if (out[1].use_count() != 1 || placed_ball->ball.object_id() != ball_id ||
        placed_ball->item.get() != item) {
        _writing = &out;
        _write_at = 1;
        ActionTargetRef target = _ball_target(ActionRole::SOURCE_BALL, ball);
        _writing = nullptr;
        _write_at = 0;
        if (given != nullptr) {
            target->item = given->item();
        }
        out[1] = std::move(target);
    }

    // The gap among the board's pegs moves from the last hit's peg to this one's: the places
    // between shift by one towards the last hit's peg, which takes back its own place. Hit after
    // hit on neighbouring pegs nothing shifts at all, and only that one place is written. The
    // record this hit's peg leaves and the last hit's peg's record change places with the one the
    // gap holds, so no share of either is taken or let go.
    const size_t was = _hit.excluded;
    const size_t now = static_cast<size_t>(found);
    _image_at(out, 0, 2);
    if (now != was) {
        ActionTargetRef* const board = out.data() + 2;
        uint32_t* const slots = _hit.board_peg_slots.data();
        const ListedPeg& back = _board_listed[was];
        ActionTargetRef& gap = _hit.gap;
        // The gap holds the last hit's peg's record since that hit's list was written: the
        // board's records stand while the stamp does, and a reading that replaces one lets the
        // gap go. Without it, a share of the record is taken as the place is written.
        const ActionTargetRef& back_record = _board_peg_targets[back.slot];
        if (gap.get() != back_record.get()) {
            gap = back_record;
        }
        size_t place = 0;
        if (now > was) {
            gap.swap(board[now - 1]);
            std::rotate(board + was, board + now - 1, board + now);
            std::copy_backward(slots + was, slots + now - 1, slots + now);
            place = was;
        } else {
            gap.swap(board[now]);
            std::rotate(board + now, board + now + 1, board + was);
            std::copy(slots + now + 1, slots + was, slots + now);
            place = was - 1;
        }
        slots[place] = back.slot;
        _hit.excluded = now;
        _image_at(out, 2 + std::min(was, now), 2 + std::max(was, now));
    }
    return true;
}

void ParticipantCollector::collect_into(const GameplayAction& action,
                                        std::vector<ActionTargetRef>& out) const {
    out.clear();
    ++_collections;
    const bool hit = _members != nullptr && is_peg_hit(action);
    // The last finished list, when it was handed back, is written over in place: a participant
    // already at its place (the board's pegs, mostly) is passed without taking a share again. A
    // hit takes the last hit's list, when it was kept.
    const bool kept_hit = hit && !_kept_hit_list.empty();
    std::vector<ActionTargetRef>& kept = kept_hit ? _kept_hit_list : _kept_list;
    if (!kept.empty()) {
        out.swap(kept);
    }
    if (kept_hit && _rewrite_kept_hit(action, out)) {
        _collected_hit = true;
        _note_kept_list(out);
        return;
    }
    _collect_anew(action, out, hit);
}

void ParticipantCollector::_collect_anew(const GameplayAction& action, std::vector<ActionTargetRef>& out,
                                         bool hit) const {
    _collected_hit = false;
    if (hit) {
        // Written anew: whatever the next hit finds, it is not the list `_hit` describes.
        _hit.valid = false;
        _hit.gap.reset();
    }
    // Read before the board is: nothing the collection asks changes it.
    const uint64_t members_stamp = hit ? _members->members_stamp() : 0;
    _members_known = members_stamp != 0;
    _writing = &out;
    _write_at = 0;
    _collected_roles.clear();
    _collected_board_peg_slots.clear();
    out.reserve(8);
    _collect(action, out);
    // Whatever the last list held past the end of this one goes now.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(_write_at), out.end());
    _writing = nullptr;
    _write_at = 0;
    if (members_stamp != 0) {
        _keep_hit(action, out, members_stamp);
        if (_collected_hit) {
            _note_kept_list(out);
        }
    }
}

int64_t ParticipantCollector::_listed_place_of(eng::ObjectId peg) const {
    if (!_board_listed_indexed) {
        _index_board_listed();
    }
    const size_t size = _board_listed_by_id.size();
    if (!peg.is_valid() || size == 0) {
        return -1;
    }
    const size_t mask = size - 1;
    for (size_t at = peg.index() & mask;; at = (at + 1) & mask) {
        const uint32_t place = _board_listed_by_id[at];
        if (place == 0) {
            return -1;
        }
        if (_board_listed_ids[place - 1] == peg) {
            return static_cast<int64_t>(place - 1);
        }
    }
}

void ParticipantCollector::_index_board_listed() const {
    const size_t listed = _board_listed.size();
    _board_listed_ids.resize(listed);
    // At most half full, so a search ends at an empty place.
    size_t size = 16;
    while (size < listed * 2) {
        size *= 2;
    }
    _board_listed_by_id.assign(size, 0);
    for (size_t place = 0; place < listed; ++place) {
        const eng::ObjectId id = _board_peg_targets[_board_listed[place].slot]->peg.object_id();
        _board_listed_ids[place] = id;
        if (!id.is_valid()) {
            continue;
        }
        size_t at = id.index() & (size - 1);
        while (_board_listed_by_id[at] != 0) {
            at = (at + 1) & (size - 1);
        }
        _board_listed_by_id[at] = static_cast<uint32_t>(place + 1);
    }
    _board_listed_indexed = true;
}

void ParticipantCollector::_collect(const GameplayAction& action, std::vector<ActionTargetRef>& out) const {
    const std::string& type = action.action_type;
    PegActor* peg = payload_actor<PegActor>(action, "peg");
    BallActor* ball = payload_actor<BallActor>(action, "ball");
    BucketActor* bucket = payload_actor<BucketActor>(action, "bucket");
    const ItemRef ball_item = payload_item(action, "ball_item");
    const ItemRef settlement_item = payload_item(action, "settlement_ball_item");

    if (is_one_of(type, {ActionType::PEG_HIT, ActionType::PEG_HIT_INVALID})) {
        if (peg) {
            _add_peg(out, ActionRole::TARGET_PEG, peg, action.payload.lookup("peg")->actor_id());
        } else if (ItemRef peg_item = payload_item(action, "peg_item")) {
            _add(out, ActionRole::TARGET_PEG, _item_target(ActionRole::TARGET_PEG, peg_item));
        }
        if (ball) {
            _add_ball(out, ActionRole::SOURCE_BALL, ball, settlement_item ? settlement_item : ball_item);
        } else if (ball_item) {
            _add(out, ActionRole::SOURCE_BALL, _item_target(ActionRole::SOURCE_BALL, ball_item));
        }
        _append_board_pegs(out, peg, "");
        _append_field_buckets(out, nullptr);
        _append_equipped_relics(out);
    } else if (type == ActionType::BUCKET_LAND) {
        if (bucket) {
            _add(out, ActionRole::LANDED_BUCKET, _bucket_target(ActionRole::LANDED_BUCKET, bucket));
        } else if (ItemRef bucket_item = payload_item(action, "bucket_item")) {
            _add(out, ActionRole::LANDED_BUCKET, _item_target(ActionRole::LANDED_BUCKET, bucket_item));
        }
        if (ball) {
            _add_ball(out, ActionRole::SOURCE_BALL, ball, settlement_item);
        } else if (settlement_item) {
            _add(out, ActionRole::SOURCE_BALL, _item_target(ActionRole::SOURCE_BALL, settlement_item));
        } else if (ball_item) {
            _add(out, ActionRole::SOURCE_BALL, _item_target(ActionRole::SOURCE_BALL, ball_item));
        }
        _append_board_pegs(out, nullptr, "");
        _append_field_buckets(out, bucket);
        _append_equipped_relics(out);
    } else if (type == ActionType::PEG_DAMAGE) {
        _append_peg(out, ActionRole::TARGET_PEG, peg);
        _append_ball(out, ActionRole::SOURCE_BALL, ball);
        _append_equipped_relics(out);
    } else if (is_one_of(type, {ActionType::PEG_DESTROY, ActionType::PEG_DESTROY_REQUEST})) {
        _append_peg(out, ActionRole::TARGET_PEG, peg);
        _append_ball(out, ActionRole::SOURCE_BALL, payload_actor<BallActor>(action, "source_ball"));
        PegActor* source_peg = payload_actor<PegActor>(action, "source_peg");
        if (source_peg != peg) {
            _append_peg(out, ActionRole::SOURCE_PEG, source_peg);
        }
        _append_board_pegs(out, peg, excluded_item_id(action));
        _append_equipped_relics(out);
    } else if (is_one_of(type, {ActionType::BALL_DESTROY, ActionType::BALL_DESTROY_REQUEST})) {
        _append_ball(out, ActionRole::TARGET_BALL, ball);
        _append_peg(out, ActionRole::SOURCE_PEG, payload_actor<PegActor>(action, "source_peg"));
        _append_board_pegs(out, nullptr, "");
        _append_equipped_relics(out);
    } else if (is_one_of(type, {ActionType::DESTROY_PAYOUT, ActionType::DESTROY_GROWTH})) {
        auto record = action.get_payload("destroy_payout_event").object<DestroyPayoutEvent>();
        if (!record) {
            record = action.get_payload("destroy_event").object<DestroyPayoutEvent>();
        }
        if (record && record->is_peg_destroy() && record->peg_item) {
            auto target = _item_target(ActionRole::TARGET_PEG, record->peg_item);
            target->peg = peg;
            _add(out, ActionRole::TARGET_PEG, std::move(target));
        } else {
            _append_peg(out, ActionRole::TARGET_PEG, peg);
        }
        if (ball) {
            _add(out, ActionRole::TARGET_BALL, _ball_target(ActionRole::TARGET_BALL, ball));
        } else if (record && record->is_ball_destroy() && record->ball_item) {
            _add(out, ActionRole::TARGET_BALL, _item_target(ActionRole::TARGET_BALL, record->ball_item));
        }
        _append_ball(out, ActionRole::SOURCE_BALL, payload_actor<BallActor>(action, "source_ball"));
        _append_board_pegs(out, peg, excluded_item_id(action));
        _append_equipped_relics(out);
    } else if (is_one_of(type, {ActionType::ROUND_START, ActionType::ROUND_END})) {
        _append_equipped_balls(out);
        _append_board_pegs(out, nullptr, "");
        _append_equipped_relics(out);
    } else if (is_one_of(type, {ActionType::PLAYER_LAUNCH_READY, ActionType::BALL_ROLL,
                                ActionType::BALL_DROP_VELOCITY_READY, ActionType::BALL_DROPPED,
                                ActionType::BALL_GENERATED, ActionType::BALL_SCORED})) {
        if (ball) {
            _add(out, ActionRole::SOURCE_BALL, _ball_target(ActionRole::SOURCE_BALL, ball));
        } else if (ball_item) {
            _add(out, ActionRole::SOURCE_BALL, _item_target(ActionRole::SOURCE_BALL, ball_item));
        }
        if (type == ActionType::BALL_DROPPED) {
            _append_board_pegs(out, nullptr, "");
        }
        _append_equipped_relics(out);
    } else if (type == ActionType::SPACE_TELEPORT) {
        _append_ball(out, ActionRole::SOURCE_BALL, ball);
        _append_board_pegs(out, nullptr, "");
        _append_equipped_relics(out);
    } else {
        // Cash gains, money pegs, lifecycle children and the flow actions: the relics only.
        _append_equipped_relics(out);
    }
}

void ParticipantCollector::recycle(std::vector<ActionTargetRef>&& participants) {
    for (ActionTargetRef& target : participants) {
        if (target && target.use_count() == 1 && _spare_targets.size() < MAX_SPARE_TARGETS) {
            _spare_targets.push_back(std::move(target));
        }
    }
    participants.clear();
    if (participants.capacity() > _spare_list.capacity()) {
        _spare_list = std::move(participants);
    }
}

void ParticipantCollector::recycle_records(std::vector<ActionTargetRef>& participants) {
    for (ActionTargetRef& target : participants) {
        if (target && target.use_count() == 1 && _spare_targets.size() < MAX_SPARE_TARGETS) {
            _spare_targets.push_back(std::move(target));
        }
    }
    participants.clear();
}

void ParticipantCollector::keep_list(std::vector<ActionTargetRef>& participants) {
    // Hit after hit the list handed back is the one the last collection wrote: it is kept with no
    // compare and no call, and `participants` is left with the kept place's list, empty as asked.
    if (_writing == nullptr && _kept_hit_list.empty() && _is_list_as_written(participants)) {
        _kept_hit_list.swap(participants);
        return;
    }
    _keep_other_list(participants);
}

void ParticipantCollector::_keep_other_list(std::vector<ActionTargetRef>& participants) {
    if (_writing == nullptr && _kept_hit_list.empty() && _is_kept_hit(participants)) {
        _kept_hit_list.swap(participants);
        participants.clear();
        return;
    }
    if (!_kept_list.empty() || _writing != nullptr) {
        recycle_records(participants);
        return;
    }
    _kept_list.swap(participants);
    participants.clear();
}

ActionTargetRef ParticipantCollector::_take_target() const {
    // The record at the place being written, when the last list alone held it, serves as a new
    // one: nobody can tell it from one.
    if (_writing != nullptr && _write_at < _writing->size()) {
        ActionTargetRef& placed = (*_writing)[_write_at];
        if (placed && placed.use_count() == 1) {
            return std::move(placed);
        }
    }
    while (!_spare_targets.empty()) {
        ActionTargetRef target = std::move(_spare_targets.back());
        _spare_targets.pop_back();
        // Kept aside alone; whoever took a share since (nobody should) keeps it to themselves.
        if (target.use_count() == 1) {
            return target;
        }
    }
    return std::make_shared<ActionTarget>();
}

ActionTargetRef ParticipantCollector::_peg_target(ActionRole role, PegActor* peg) const {
    ActionTargetRef target = _take_target();
    target->reset_to_peg(role, peg);
    return target;
}

ActionTargetRef ParticipantCollector::_ball_target(ActionRole role, BallActor* ball) const {
    ActionTargetRef target = _take_target();
    target->reset_to_ball(role, ball);
    return target;
}

ActionTargetRef ParticipantCollector::_bucket_target(ActionRole role, BucketActor* bucket) const {
    ActionTargetRef target = _take_target();
    target->reset_to_bucket(role, bucket);
    return target;
}

ActionTargetRef ParticipantCollector::_item_target(ActionRole role, ItemRef item) const {
    ActionTargetRef target = _take_target();
    target->reset_to_item(role, std::move(item));
    return target;
}

bool ParticipantCollector::_placed_is(ActionRole role, const Item* item, const PegActor* peg,
                                      const BallActor* ball) const {
    if (_writing == nullptr || _write_at >= _writing->size()) {
        return false;
    }
    const ActionTarget* placed = (*_writing)[_write_at].get();
    if (placed == nullptr || placed->item.get() != item || (*_writing)[_write_at].use_count() != 1 ||
        std::string_view(placed->role) != role.name()) {
        return false;
    }
    // A link to a live actor at that address is a link to that actor (an id names one object);
    // an actor not given must not be linked at all, not even to one since freed.
    auto links = [](const auto& link, const auto* actor) {
        return actor != nullptr ? link.get() == actor : !link.object_id().is_valid();
    };
    return links(placed->peg, peg) && links(placed->ball, ball) && !placed->bucket.object_id().is_valid();
}

const ActionTargetRef& ParticipantCollector::_target_peg_record(PegActor* peg, eng::ObjectId id) const {
    // A peg of the board keeps its record with its slot; any other shares a few places by address.
    // A board without a members stamp is read anew for every action, and so is not indexed.
    const int64_t listed = _members_known ? _listed_place_of(id) : -1;
    ActionTargetRef& kept =
        listed >= 0 && _board_listed[static_cast<size_t>(listed)].peg == peg
            ? _board_hit_targets[_board_listed[static_cast<size_t>(listed)].slot]
            : _target_pegs[(reinterpret_cast<uintptr_t>(peg) / alignof(PegActor)) % TARGET_PEG_PLACES];
    // The link reads the actor only while the object it was made for lives: a peg freed and
    // another made at its address gets a new record.
    if (!kept || kept->item.get() != peg->peg_item_ptr() || kept->peg.get() != peg) {
        kept = std::make_shared<ActionTarget>();
        kept->reset_to_peg(ActionRole::TARGET_PEG, peg);
    }
    return kept;
}

void ParticipantCollector::_add_peg(std::vector<ActionTargetRef>& out, ActionRole role, PegActor* peg,
                                    eng::ObjectId id) const {
    if (role == ActionRole::TARGET_PEG) {
        const ActionTargetRef& kept = _target_peg_record(peg, id);
        _put_at(out, role, kept);
        return;
    }
    if (_placed_is(role, peg->peg_item_ptr(), peg, nullptr)) {
        _keep_placed(role);
        return;
    }
    _add(out, role, _peg_target(role, peg));
}

void ParticipantCollector::_add_ball(std::vector<ActionTargetRef>& out, ActionRole role, BallActor* ball,
                                     const ItemRef& item) const {
    if (item ? _placed_is(role, item.get(), nullptr, ball)
             : _placed_is(role, ball->item().get(), nullptr, ball)) {
        _keep_placed(role);
        return;
    }
    ActionTargetRef target = _ball_target(role, ball);
    if (item) {
        target->item = item;
    }
    _add(out, role, std::move(target));
}

void ParticipantCollector::_append_peg(std::vector<ActionTargetRef>& out, ActionRole role,
                                       PegActor* peg) const {
    if (peg) {
        _add_peg(out, role, peg);
    }
}

void ParticipantCollector::_append_ball(std::vector<ActionTargetRef>& out, ActionRole role,
                                        BallActor* ball) const {
    if (ball) {
        _add_ball(out, role, ball, nullptr);
    }
}

bool ParticipantCollector::_board_pegs_unchanged(uint64_t stamp, uint64_t items_stamp) const {
    return members_unchanged(_board_listed_valid, stamp, _board_pegs_stamp, items_stamp, _board_items_stamp,
                             _board_peg_known, [](const BoardPegSlot& known) {
                                 return known.peg == nullptr || known.peg->peg_item_ptr() == known.item;
                             });
}

void ParticipantCollector::_read_board_pegs() const {
    const uint64_t version_before = _board_peg_records_version;
    const size_t count = _board_pegs.size();
    // The kept records follow the board: one place per peg, none past its end.
    if (_board_peg_targets.size() != count) {
        _board_peg_targets.resize(count);
        _board_hit_targets.resize(count);
        ++_board_peg_records_version;
    }
    _board_peg_known.assign(count, BoardPegSlot{});
    _board_listed.clear();
    for (size_t slot = 0; slot < count; ++slot) {
        PegActor* peg = _board_pegs[slot];
        if (!peg) {
            continue;
        }
        std::shared_ptr<PegItem> item = peg->peg_item();
        _board_peg_known[slot] = BoardPegSlot{peg, item.get()};
        if (!item || peg->is_board_empty_slot()) {
            continue;
        }
        ActionTargetRef& kept = _board_peg_targets[slot];
        // The link reads the actor only while the object it was made for lives: a peg freed and
        // another made at its address gets a new record.
        if (!kept || kept->item.get() != item.get() || kept->peg.get() != peg) {
            kept = std::make_shared<ActionTarget>();
            kept->reset_to_peg(ActionRole::BOARD_PEG, peg, item);
            ++_board_peg_records_version;
        }
        _board_listed.push_back(ListedPeg{peg, item.get(), kept.get(), static_cast<uint32_t>(slot)});
    }
    _board_listed_valid = true;
    _board_listed_indexed = false;
    // A board that changed lets go of the hit records it kept, and with them of their items.
    if (_board_peg_records_version != version_before) {
        for (ActionTargetRef& kept : _target_pegs) {
            kept.reset();
        }
        for (ActionTargetRef& kept : _board_hit_targets) {
            kept.reset();
        }
        _hit.gap.reset();
    }
}

void ParticipantCollector::_append_board_pegs(std::vector<ActionTargetRef>& out, const PegActor* excluded_peg,
                                              const std::string& excluded_id) const {
    if (!_members) {
        return;
    }
    const uint64_t stamp = _members->peg_container_nodes_since(_board_pegs, _board_pegs_stamp);
    const uint64_t items_stamp = _members->peg_items_stamp();
    if (!_board_pegs_unchanged(stamp, items_stamp)) {
        _read_board_pegs();
    }
    _board_pegs_stamp = stamp;
    _board_items_stamp = items_stamp;

    // Hit after hit the board lists the same records in the same places, save the peg hit: the
    // list written over holds them already, and each place costs one compare.
    const size_t listed = _board_listed.size();
    const size_t first = _write_at;
    if (out.size() < first + listed) {
        out.resize(first + listed);
    }
    const size_t first_slot = _collected_board_peg_slots.size();
    _collected_board_peg_slots.resize(first_slot + listed);
    ActionTargetRef* const places = out.data() + first;
    uint32_t* const slots = _collected_board_peg_slots.data() + first_slot;
    const ListedPeg* const entries = _board_listed.data();
    const ActionTargetRef* const records = _board_peg_targets.data();
    size_t written = 0;
    if (excluded_id.empty()) {
        for (size_t i = 0; i < listed; ++i) {
            const ListedPeg& entry = entries[i];
            if (entry.peg != excluded_peg) {
                _put_listed(places[written], entry.record, records[entry.slot]);
                slots[written++] = entry.slot;
            }
        }
    } else {
        for (size_t i = 0; i < listed; ++i) {
            const ListedPeg& entry = entries[i];
            if (entry.peg != excluded_peg && entry.item->id() != excluded_id) {
                _put_listed(places[written], entry.record, records[entry.slot]);
                slots[written++] = entry.slot;
            }
        }
    }
    _collected_board_peg_slots.resize(first_slot + written);
    _collected_roles.resize(_collected_roles.size() + written, ActionRole::BOARD_PEG);
    _write_at = first + written;
}

bool ParticipantCollector::_field_buckets_unchanged(uint64_t stamp, uint64_t items_stamp) const {
    return members_unchanged(_field_listed_valid, stamp, _field_buckets_stamp, items_stamp,
                             _field_items_stamp, _field_bucket_known, [](const FieldBucketSlot& known) {
                                 return known.bucket == nullptr ||
                                        known.bucket->bucket_item_ptr() == known.item;
                             });
}

void ParticipantCollector::_read_field_buckets() const {
    const size_t count = _field_buckets.size();
    _field_bucket_targets.resize(count);
    _field_bucket_known.assign(count, FieldBucketSlot{});
    _field_listed.clear();
    for (size_t slot = 0; slot < count; ++slot) {
        BucketActor* bucket = _field_buckets[slot];
        if (!bucket) {
            continue;
        }
        const std::shared_ptr<BucketItem> item = bucket->bucket_item();
        _field_bucket_known[slot] = FieldBucketSlot{bucket, item.get()};
        if (!item) {
            continue;
        }
        ActionTargetRef& kept = _field_bucket_targets[slot];
        // As for the pegs: a bucket freed and another made at its address gets a new record.
        if (!kept || kept->item.get() != item.get() || kept->bucket.get() != bucket) {
            kept = std::make_shared<ActionTarget>();
            kept->reset_to_bucket(ActionRole::FIELD_BUCKET, bucket);
        }
        _field_listed.push_back(ListedBucket{bucket, kept.get(), static_cast<uint32_t>(slot)});
    }
    _field_listed_valid = true;
}

void ParticipantCollector::_append_field_buckets(std::vector<ActionTargetRef>& out,
                                                 const BucketActor* excluded_bucket) const {
    if (!_members) {
        return;
    }
    const uint64_t stamp = _members->bucket_container_nodes_since(_field_buckets, _field_buckets_stamp);
    const uint64_t items_stamp = _members->bucket_items_stamp();
    if (!_field_buckets_unchanged(stamp, items_stamp)) {
        _read_field_buckets();
    }
    _field_buckets_stamp = stamp;
    _field_items_stamp = items_stamp;

    const size_t listed = _field_listed.size();
    const size_t first = _write_at;
    if (out.size() < first + listed) {
        out.resize(first + listed);
    }
    ActionTargetRef* const places = out.data() + first;
    const ListedBucket* const entries = _field_listed.data();
    const ActionTargetRef* const records = _field_bucket_targets.data();
    size_t written = 0;
    for (size_t i = 0; i < listed; ++i) {
        const ListedBucket& entry = entries[i];
        if (entry.bucket != excluded_bucket) {
            _put_listed(places[written++], entry.record, records[entry.slot]);
        }
    }
    _collected_roles.resize(_collected_roles.size() + written, ActionRole::FIELD_BUCKET);
    _write_at = first + written;
}

void ParticipantCollector::_append_equipped_relics(std::vector<ActionTargetRef>& out) const {
    if (!_members || !_catalog) {
        return;
    }
    // Gathered into kept storage, and let go of once listed: the records hold the relics.
    std::vector<std::shared_ptr<RelicItem>>& relics = _relics;
    relics.clear();
    const bool offers_event_relics = _members->offers_event_relics();
    if (!offers_event_relics || !_members_are_catalog || !_members->append_event_and_bag_relics(relics)) {
        if (offers_event_relics) {
            relics = _members->event_relics();
        } else if (_catalog->has_database()) {
            relics = _catalog->equipped_relics();
        }
        if (_catalog->has_database()) {
            for (auto& relic : _catalog->active_bag_relics()) {
                relics.push_back(std::move(relic));
            }
        }
    }
    for (size_t at = 0; at < relics.size(); ++at) {
        const RelicItem* relic = relics[at].get();
        if (relic == nullptr || std::any_of(relics.begin(), relics.begin() + static_cast<std::ptrdiff_t>(at),
                                            [relic](const std::shared_ptr<RelicItem>& earlier) {
                                                return earlier.get() == relic;
                                            })) {
            continue;
        }
        // Action after action the same relics stand at the same places of the list written over.
        if (_placed_is(ActionRole::EQUIPPED_RELIC, relic, nullptr, nullptr)) {
            _keep_placed(ActionRole::EQUIPPED_RELIC);
            continue;
        }
        _add(out, ActionRole::EQUIPPED_RELIC, _item_target(ActionRole::EQUIPPED_RELIC, relics[at]));
    }
    relics.clear();
}

void ParticipantCollector::_append_equipped_balls(std::vector<ActionTargetRef>& out) const {
    if (!_catalog || !_catalog->has_database()) {
        return;
    }
    for (const auto& ball : _catalog->equipped_balls()) {
        if (ball) {
            _add(out, ActionRole::SOURCE_BALL, _item_target(ActionRole::SOURCE_BALL, ball));
        }
    }
}

}  // namespace game
