#include "game/actions/event_record.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "game/actions/batched_blocks.h"
#include "game/actions/board/ball_physics_actor.h"
#include "game/core/same_text.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/bucket_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/action_type.h"

namespace game {

namespace {

/// The item as its kind: an item of exactly that class, as every hit's are, needs no search of
/// the class graph.
template <class Kind>
[[gnu::always_inline]] inline std::shared_ptr<Kind> item_as(const ItemRef& item) {
    const Item* raw = item.get();
    if (raw != nullptr && typeid(*raw) == typeid(Kind)) {
        return std::static_pointer_cast<Kind>(item);
    }
    return std::dynamic_pointer_cast<Kind>(item);
}

void record_item(const ItemRef& item, std::weak_ptr<Item>& object, RecordedItemId& item_id) {
    if (!item) {
        return;
    }
    object = item;
    item_id.assign(item->id());
}

/// The item behind the weak handle when it still has the recorded id; else the catalogue's.
ItemRef find_item(const std::weak_ptr<Item>& object, const RecordedItemId& item_id,
                  const EventRecord::ItemLookup& lookup) {
    if (ItemRef live = object.lock()) {
        if (item_id.empty() || live->id() == item_id) {
            return live;
        }
    }
    if (lookup && !item_id.empty()) {
        return lookup(item_id.view());
    }
    return nullptr;
}

/// Whether the item's id is the recorded one. An item read for its id has one already: its text
/// is compared where it stands, without a call to give it, and (an id being short) inline.
[[gnu::always_inline]] inline bool carries_id(const Item& item, const RecordedItemId& item_id) {
    const std::string& text = item.item_instance_id.empty() ? item.id() : item.item_instance_id;
    return same_text(text, item_id.view());
}

/// Whether `find_item` may find anything: without an id, only a handle whose item lives can.
inline bool was_recorded(const std::weak_ptr<Item>& object, const RecordedItemId& item_id) {
    return !item_id.empty() || !object.expired();
}

/// The live actor when it still exists and, when an id was recorded, still carries that item;
/// with the item it carries then (null when it carries none). The item is read once, for both.
template <class Actor>
struct FoundActor {
    Actor* actor = nullptr;
    ItemRef item;
    /// Found through the recorded link, which is then a link to it as it stands.
    bool by_link = false;
    /// The live object the id named when it was found: its payload value is made from it without
    /// a second read of the object table.
    eng::Object* object = nullptr;
};

/// `linked` is the actor the recorded link was made from (null without one): while the link's id
/// names a live object, it is that object's actor, as ActorLink::get() would give it.
template <class Actor, class ItemGetter>
[[gnu::always_inline]] inline FoundActor<Actor> find_actor(eng::ObjectId id, const ActorLink<Actor>& recorded,
                                                           Actor* linked, const RecordedItemId& item_id,
                                                           ItemGetter get_item) {
    FoundActor<Actor> found;
    if (!id.is_valid()) {
        return found;
    }
    const bool by_link = recorded.object_id() == id;
    eng::Object* object = nullptr;
    Actor* actor = nullptr;
    if (by_link) {
        object = eng::object_from_id(id);
        actor = object != nullptr ? linked : nullptr;
    } else {
        actor = eng::object_cast<Actor>(id);
        object = actor != nullptr ? eng::object_from_id(id) : nullptr;
    }
    if (!actor) {
        return found;
    }
    ItemRef item = get_item(actor);
    if (!item_id.empty() && (!item || !carries_id(*item, item_id))) {
        return found;
    }
    found.actor = actor;
    found.item = std::move(item);
    found.by_link = by_link;
    found.object = object;
    return found;
}

/// `find_actor` for an actor the record named (none for an invalid id), and the item of the read:
/// the one the actor carries, else the item the record named, found again.
template <class Actor, class ItemGetter>
[[gnu::always_inline]] inline ItemRef find_named(FoundActor<Actor>& found, eng::ObjectId id,
                                                 const ActorLink<Actor>& recorded, Actor* linked,
                                                 const RecordedItemId& item_id, ItemGetter get_item,
                                                 const std::weak_ptr<Item>& item_object,
                                                 const EventRecord::ItemLookup& lookup) {
    if (id.is_valid()) {
        found = find_actor(id, recorded, linked, item_id, get_item);
    }
    ItemRef item = std::move(found.item);
    if (!item && was_recorded(item_object, item_id)) {
        item = find_item(item_object, item_id, lookup);
    }
    return item;
}

}  // namespace

std::shared_ptr<EventRecord> EventRecord::make(const std::string& action_type, const ActionSourceRef& source,
                                               const ActionPayload& data, int64_t physics_frame) {
    auto record = std::make_shared<EventRecord>();
    record->setup_from_action(action_type, source, data, physics_frame);
    return record;
}

void EventRecord::_keep_source(const ActionSourceRef& source) {
    if (source && !source->item) {
        // Already what the copy would be, and a source is not changed once its action is raised:
        // shared, it is neither copied when a hit is queued nor freed when the hit is done.
        action_source = source;
    } else if (source) {
        action_source = std::make_shared<ActionSource>(*source);
        action_source->item = nullptr;
    }
}

void EventRecord::setup_from_action(const std::string& action_type, const ActionSourceRef& source,
                                    const ActionPayload& data, int64_t frame) {
    event_type = action_type;
    _is_hit = action_type == ActionType::PEG_HIT || action_type == ActionType::PEG_HIT_INVALID;
    physics_frame = frame;
    _keep_source(source);
    payload.clear();
    for (const auto& entry : data) {
        if (!entry.value.is_object()) {
            payload.set(PayloadKey::unchecked(entry.key()), entry.value);
        }
    }
    bool has_position = _record_ball(data.get("ball").actor<BallActor>());
    if (auto* peg = data.get("peg").actor<PegActor>()) {
        _peg_link = ActorLink<PegActor>(peg);
        _peg_actor = _peg_link.object_id().is_valid() ? peg : nullptr;
        peg_instance_id = _peg_link.object_id();
        record_item(peg->peg_item(), peg_item_object, peg_item_id);
        if (!has_position) {
            position = peg->get_global_position();
            has_position = true;
        }
    }
    if (auto* bucket = data.get("bucket").actor<BucketActor>()) {
        _bucket_link = ActorLink<BucketActor>(bucket);
        _bucket_actor = _bucket_link.object_id().is_valid() ? bucket : nullptr;
        bucket_instance_id = _bucket_link.object_id();
        record_item(bucket->bucket_item(), bucket_item_object, bucket_item_id);
        if (!has_position) {
            position = bucket->get_global_position();
        }
    }
    record_item(data.get("settlement_ball_item").item(), settlement_ball_item_object,
                settlement_ball_item_id);
    if (const ActionValue* value = data.lookup("position"); value && value->is_value()) {
        position = value->value().as_vector2();
    }
    if (const ActionValue* value = data.lookup("velocity"); value && value->is_value()) {
        velocity = value->value().as_vector2();
    }
    if (const ActionValue* value = data.lookup("bumps_this_fire"); value && value->is_value()) {
        bumps_this_fire = value->as_int();
    }
    if (const ActionValue* value = data.lookup("effect_chain_depth"); value && value->is_value()) {
        effect_chain_depth = value->as_int();
    }
    if (auto hit = data.get("hit_event").object<HitEvent>()) {
        _record_hit(*hit);
    }
}

std::shared_ptr<EventRecord> EventRecord::make_hit(const ActionSourceRef& source, PegActor* peg,
                                                   BallActor* ball, const HitEvent* hit, int64_t frame) {
    auto record = std::make_shared<EventRecord>();
    record->_setup_hit(source, peg, ball, hit, frame);
    return record;
}

namespace {

/// A queued hit and its record, made and freed as one. The record goes first: the action, whose
/// payload reads it, is gone before it is.
struct HitAction {
    EventRecord record;
    GameplayAction action;
};

/// A hit's storage, cut from batches: the board queues hits by the dozen and they resolve in the
/// order they came, so a batch is given back whole soon after its last hit resolves.
using HitsPerBatch = std::integral_constant<size_t, 32>;

}  // namespace

GameplayActionRef EventRecord::make_hit_action(ActionSourceRef source, PegActor* peg, BallActor* ball,
                                               const HitEvent* hit, int64_t frame) {
    auto made = std::allocate_shared<HitAction>(BatchedAllocator<HitAction, HitsPerBatch>{});
    GameplayActionRef action(made, &made->action);
    std::shared_ptr<EventRecord> record(made, &made->record);
    action->action_type = ActionType::PEG_HIT.name();
    action->source = std::move(source);
    record->_setup_hit(action->source, peg, ball, hit, frame);
    record->_own_payload = &action->payload;
    action->payload.set("event_record", ActionValue::borrowed(record));
    return action;
}

void EventRecord::_setup_hit(const ActionSourceRef& source, PegActor* peg, BallActor* ball,
                             const HitEvent* hit, int64_t frame) {
    event_type = ActionType::PEG_HIT.name();
    _is_hit = true;
    physics_frame = frame;
    _keep_source(source);
    const bool has_position = _record_ball(ball);
    // Only an actor that is an object is named, as a payload value of it would be.
    if (ActorLink<PegActor> link(peg); link.object_id().is_valid()) {
        _peg_link = link;
        _peg_actor = peg;
        peg_instance_id = link.object_id();
        record_item(peg->peg_item(), peg_item_object, peg_item_id);
        if (!has_position) {
            position = peg->get_global_position();
        }
    }
    if (hit != nullptr) {
        _record_hit(*hit);
    }
}

bool EventRecord::_record_ball(BallActor* ball) {
    if (ball == nullptr) {
        return false;
    }
    ActorLink<BallActor> link(ball);
    if (!link.object_id().is_valid()) {
        return false;
    }
    _ball_link = link;
    _ball_actor = ball;
    ball_instance_id = link.object_id();
    record_item(ball->item(), ball_item_object, ball_item_id);
    position = ball->get_global_position();
    if (const auto* physics = dynamic_cast<const BallPhysicsActor*>(ball)) {
        velocity = physics->get_linear_velocity();
    }
    bumps_this_fire = ball->bumps_this_fire();
    return true;
}

void EventRecord::_record_hit(const HitEvent& hit) {
    position = hit.position;
    bumps_this_fire = hit.bumps_this_fire;
    bumps_this_round = hit.bumps_this_round;
    bumps_highest_this_run = hit.bumps_highest_this_run;
    hit_valid = hit.valid;
    is_chain_hit = hit.is_chain_hit;
    effect_chain_depth = hit.effect_chain_depth;
}

void EventRecord::compact_action_payload(ActionPayload& data) {
    for (PayloadKey key :
         std::initializer_list<PayloadKey>{"ball", "ball_item", "peg", "peg_item", "bucket", "bucket_item",
                                           "settlement_ball_item", "hit_event"}) {
        data.erase(key);
    }
}

namespace {

/// The hit's fields as the record gives them, the actors and items as they were found.
[[gnu::always_inline]] inline void fill_hit(HitEvent& hit, const EventRecord& record,
                                            const FoundActor<BallActor>& ball,
                                            const ActorLink<BallActor>& ball_link, const ItemRef& ball_item,
                                            const FoundActor<PegActor>& peg,
                                            const ActorLink<PegActor>& peg_link, const ItemRef& peg_item) {
    hit.valid = record.hit_valid;
    // The recorded link, when it found the actor, is the link a new one would be.
    hit.ball = ball.by_link ? ball_link : ActorLink<BallActor>(ball.actor);
    hit.ball_item = item_as<BallItem>(ball_item);
    hit.peg = peg.by_link ? peg_link : ActorLink<PegActor>(peg.actor);
    hit.peg_item = item_as<PegItem>(peg_item);
    hit.position = record.position;
    hit.bumps_this_fire = record.bumps_this_fire;
    hit.bumps_this_round = record.bumps_this_round;
    hit.bumps_highest_this_run = record.bumps_highest_this_run;
    hit.is_chain_hit = record.is_chain_hit;
    hit.effect_chain_depth = record.effect_chain_depth;
}

constexpr auto BALL_ITEM_OF = [](BallActor* actor) -> ItemRef { return actor->item(); };
constexpr auto PEG_ITEM_OF = [](PegActor* actor) -> ItemRef { return actor->peg_item(); };

}  // namespace

inline bool EventRecord::_reads_own_hit(const ActionPayload& data,
                                        const std::shared_ptr<const EventRecord>& held) const {
    // The payload's one entry is told by its key's place in the table, as `lookup` would tell it.
    // Held, the record hands out its own hit, as the general read would with that hold.
    return &data == _own_payload && _is_hit && !_hit_handed_out && held != nullptr && data.size() == 1 &&
           data.begin()->key_index == PayloadKey("event_record").index() && !bucket_instance_id.is_valid() &&
           !was_recorded(bucket_item_object, bucket_item_id) &&
           !was_recorded(settlement_ball_item_object, settlement_ball_item_id);
}

void EventRecord::_hydrate_own_hit(ActionPayload& data, const ItemLookup& lookup,
                                   std::shared_ptr<const EventRecord>&& held) const {
    FoundActor<BallActor> found_ball;
    ItemRef ball_item = find_named(found_ball, ball_instance_id, _ball_link, _ball_actor, ball_item_id,
                                   BALL_ITEM_OF, ball_item_object, lookup);
    FoundActor<PegActor> found_peg;
    ItemRef peg_item = find_named(found_peg, peg_instance_id, _peg_link, _peg_actor, peg_item_id, PEG_ITEM_OF,
                                  peg_item_object, lookup);

    // The record's own hit, handed out for the first time: the payload borrows it, as it borrows
    // the record, both living in its action's allocation.
    _hit_handed_out = true;
    const std::shared_ptr<HitEvent> hit(std::move(held), &_hit);
    fill_hit(*hit, *this, found_ball, _ball_link, ball_item, found_peg, _peg_link, peg_item);

    // The payload holds the record alone, so none of these keys: each is added at the end, in
    // the order the general read writes them, made where it is kept.
    if (found_ball.actor != nullptr) {
        data.append_absent("ball", [&] {
            return ActionValue::of_found_actor(ball_instance_id, found_ball.object, found_ball.actor);
        });
    }
    if (ball_item) {
        data.append_absent("ball_item", [&] { return ActionValue(std::move(ball_item)); });
    }
    if (found_peg.actor != nullptr) {
        data.append_absent("peg", [&] {
            return ActionValue::of_found_actor(peg_instance_id, found_peg.object, found_peg.actor);
        });
    }
    if (peg_item) {
        data.append_absent("peg_item", [&] { return ActionValue(std::move(peg_item)); });
    }
    data.append_absent("hit_event", [&] { return ActionValue::borrowed(hit); });
}

void EventRecord::hydrate_action_payload(ActionPayload& data, const ItemLookup& lookup,
                                         std::shared_ptr<const EventRecord> held) const {
    if (_reads_own_hit(data, held)) [[likely]] {
        _hydrate_own_hit(data, lookup, std::move(held));
        return;
    }
    _hydrate_any(data, lookup, std::move(held));
}

[[gnu::noinline]] void EventRecord::_hydrate_any(ActionPayload& data, const ItemLookup& lookup,
                                                 std::shared_ptr<const EventRecord>&& held) const {
    auto bucket_item_of = [](BucketActor* actor) -> ItemRef { return actor->bucket_item(); };

    // A record that named no actor or item of a kind (a hit names no bucket) asks nothing of it.
    FoundActor<BallActor> found_ball;
    ItemRef ball_item = find_named(found_ball, ball_instance_id, _ball_link, _ball_actor, ball_item_id,
                                   BALL_ITEM_OF, ball_item_object, lookup);
    FoundActor<PegActor> found_peg;
    ItemRef peg_item = find_named(found_peg, peg_instance_id, _peg_link, _peg_actor, peg_item_id, PEG_ITEM_OF,
                                  peg_item_object, lookup);
    FoundActor<BucketActor> found_bucket;
    ItemRef bucket_item = find_named(found_bucket, bucket_instance_id, _bucket_link, _bucket_actor,
                                     bucket_item_id, bucket_item_of, bucket_item_object, lookup);
    BallActor* ball = found_ball.actor;
    PegActor* peg = found_peg.actor;
    BucketActor* bucket = found_bucket.actor;
    ItemRef settlement_item;
    if (was_recorded(settlement_ball_item_object, settlement_ball_item_id)) {
        settlement_item = find_item(settlement_ball_item_object, settlement_ball_item_id, lookup);
    }

    // A hit's record takes its items as their kinds before the payload takes them over.
    std::shared_ptr<HitEvent> hit;
    // The record's own hit, in its action's allocation: that action's payload borrows it as it
    // borrows the record.
    bool hit_with_action = false;
    if (_is_hit) {
        std::shared_ptr<const EventRecord> self = held ? std::move(held) : weak_from_this().lock();
        if (self && !_hit_handed_out) {
            _hit_handed_out = true;
            hit_with_action = &data == _own_payload;
            hit = std::shared_ptr<HitEvent>(std::move(self), &_hit);
        } else {
            hit = std::make_shared<HitEvent>();
        }
        fill_hit(*hit, *this, found_ball, _ball_link, ball_item, found_peg, _peg_link, peg_item);
    }

    // Each actor was found by its recorded id: its value needs no cross-cast to learn it again,
    // nor to be read back as that actor. Every value is made where the payload keeps it.
    if (ball) {
        data.set_made("ball",
                      [&] { return ActionValue::of_found_actor(ball_instance_id, found_ball.object, ball); });
    }
    if (ball_item) {
        data.set_made("ball_item", [&] { return ActionValue(std::move(ball_item)); });
    }
    if (peg) {
        data.set_made("peg",
                      [&] { return ActionValue::of_found_actor(peg_instance_id, found_peg.object, peg); });
    }
    if (peg_item) {
        data.set_made("peg_item", [&] { return ActionValue(std::move(peg_item)); });
    }
    if (bucket) {
        data.set_made("bucket", [&] {
            return ActionValue::of_found_actor(bucket_instance_id, found_bucket.object, bucket);
        });
    }
    if (bucket_item) {
        data.set_made("bucket_item", [&] { return ActionValue(std::move(bucket_item)); });
    }
    if (settlement_item) {
        data.set_made("settlement_ball_item", [&] { return ActionValue(std::move(settlement_item)); });
    }
    if (hit) {
        data.set_made("hit_event", [&] {
            return hit_with_action ? ActionValue::borrowed(hit) : ActionValue(std::move(hit));
        });
    }
}

}  // namespace game
