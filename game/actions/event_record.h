#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "game/actions/action_payload.h"
#include "game/actions/action_source.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/item_lookup.h"
#include "game/actions/recorded_item_id.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/bucket_actor.h"
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/peg_actor.h"

namespace game {

/// The snapshot a queued action carries (payload key "event_record") so that its ball, peg,
/// bucket and items are found again when it resolves frames later, without the queue holding
/// live board nodes. Actors are named by object id and items by a weak handle together with
/// their instance id: a pooled ball body that carries another ball item by then is not
/// re-attached. Made by the board's action runtime when it queues the action; read once, by
/// the resolver, just before the action resolves.
class EventRecord : public std::enable_shared_from_this<EventRecord> {
public:
    /// Finds an owned item by instance id (the runtime's item catalogue); may give null.
    using ItemLookup = ::game::ItemLookup;

    std::string event_type;
    int64_t physics_frame = 0;
    /// A copy of the action's source without its item; the source itself when it has none.
    ActionSourceRef action_source;
    eng::ObjectId ball_instance_id;
    std::weak_ptr<Item> ball_item_object;
    RecordedItemId ball_item_id;
    eng::ObjectId peg_instance_id;
    std::weak_ptr<Item> peg_item_object;
    RecordedItemId peg_item_id;
    eng::ObjectId bucket_instance_id;
    std::weak_ptr<Item> bucket_item_object;
    RecordedItemId bucket_item_id;
    std::weak_ptr<Item> settlement_ball_item_object;
    RecordedItemId settlement_ball_item_id;
    eng::Vector2 position = eng::Vector2::unset();
    eng::Vector2 velocity{0.0f, 0.0f};
    int64_t bumps_this_fire = 0;
    int64_t bumps_this_round = 0;
    int64_t bumps_highest_this_run = 0;
    bool hit_valid = true;
    bool is_chain_hit = false;
    int64_t effect_chain_depth = 0;
    /// The payload entries that reference no object, shared with the action (a shallow copy).
    ActionPayload payload;

    static std::shared_ptr<EventRecord> make(const std::string& action_type, const ActionSourceRef& source,
                                             const ActionPayload& data, int64_t physics_frame = 0);
    void setup_from_action(const std::string& action_type, const ActionSourceRef& source,
                           const ActionPayload& data, int64_t physics_frame = 0);
    /// The record `make` gives for a "peg_hit" whose payload is the peg, its item, the ball, its
    /// item and `hit` (which may be null), read straight from them: the board queues a hit
    /// without first writing a payload for the record to read back.
    static std::shared_ptr<EventRecord> make_hit(const ActionSourceRef& source, PegActor* peg,
                                                 BallActor* ball, const HitEvent* hit,
                                                 int64_t physics_frame = 0);
    /// A pending "peg_hit" action from `source` whose payload holds just the record `make_hit`
    /// gives, made in one allocation with the action: queueing a hit then makes, and resolving it
    /// frees, one object instead of two. The payload borrows the record (see
    /// ActionValue::borrowed), and so does the hit the record hands out first.
    static GameplayActionRef make_hit_action(ActionSourceRef source, PegActor* peg, BallActor* ball,
                                             const HitEvent* hit, int64_t physics_frame = 0);
    /// Removes the live-object keys ("ball", "ball_item", "peg", "peg_item", "bucket",
    /// "bucket_item", "settlement_ball_item", "hit_event").
    static void compact_action_payload(ActionPayload& data);
    /// Writes the live objects found from the record back into `data`; a value not found leaves
    /// its key untouched. Peg hits get a new HitEvent: on the first read of a shared record, the
    /// one the record carries, which keeps the record alive while it is held. `lookup` may be
    /// empty. `held` is the record as the caller holds it, if it does: a record made with its
    /// action is shared only so (`weak_from_this` finds one made on its own).
    void hydrate_action_payload(ActionPayload& data, const ItemLookup& lookup = {},
                                std::shared_ptr<const EventRecord> held = nullptr) const;

private:
    /// Whether `hydrate_action_payload` may take `_hydrate_own_hit` for `data`: the first read of
    /// a hit record made with its action, into that action's payload while it holds the record
    /// alone, with no bucket or settled ball recorded.
    bool _reads_own_hit(const ActionPayload& data, const std::shared_ptr<const EventRecord>& held) const;
    /// `hydrate_action_payload` for a read `_reads_own_hit` allows: what the general read gives
    /// there, written without asking the payload for keys it cannot hold yet.
    void _hydrate_own_hit(ActionPayload& data, const ItemLookup& lookup,
                          std::shared_ptr<const EventRecord>&& held) const;
    /// The general read, for every other.
    void _hydrate_any(ActionPayload& data, const ItemLookup& lookup,
                      std::shared_ptr<const EventRecord>&& held) const;
    /// The action's source as the record keeps it: without its item, shared when it has none.
    void _keep_source(const ActionSourceRef& source);
    /// Reads the ball as `setup_from_action` reads its payload's "ball"; false when it names none.
    bool _record_ball(BallActor* ball);
    /// Takes over the hit's fields, which win over what the actors said.
    void _record_hit(const HitEvent& hit);
    /// Fills a new record as `make_hit` describes.
    void _setup_hit(const ActionSourceRef& source, PegActor* peg, BallActor* ball, const HitEvent* hit,
                    int64_t physics_frame);

    /// The actors the instance ids were read from. An id names one object for good, so while the
    /// id recorded with a link is the instance id and alive, the link's actor is the one the id
    /// names: it is found without searching the class graph on every queued hit.
    ActorLink<BallActor> _ball_link;
    ActorLink<PegActor> _peg_link;
    ActorLink<BucketActor> _bucket_link;
    /// The actors the links were made from, null for a link that names none: a link's actor is
    /// read from here once its id is found alive, which the payload value needs to know anyway.
    BallActor* _ball_actor = nullptr;
    PegActor* _peg_actor = nullptr;
    BucketActor* _bucket_actor = nullptr;
    /// The hit the first read hands out, made with the record instead of apart from it: a queued
    /// hit then costs one allocation less to make and to free.
    mutable HitEvent _hit;
    mutable bool _hit_handed_out = false;
    /// A peg hit, valid or not: told once, when the record is made, not at every read.
    bool _is_hit = false;
    /// For a record made with its action (`make_hit_action`), that action's payload: the one
    /// payload that may borrow the record's hit, since it lives exactly as long as the record.
    const ActionPayload* _own_payload = nullptr;
};

using EventRecordRef = std::shared_ptr<EventRecord>;

}  // namespace game
