#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/object_id.h"

namespace game {

/// A non-owning link from an item or an event record to a board actor (BallActor, PegActor). It keeps the
/// actor's object id, not a pointer, so a record never keeps a pooled actor alive and an actor
/// that was freed reads as none. The actor must also derive from eng::Object (board actors are
/// nodes); one that does not cannot be linked and reads as none.
template <class T>
class ActorLink {
public:
    ActorLink() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): links are set from actors everywhere
    ActorLink(T* actor) : _id(id_of(actor)), _actor(_id.is_valid() ? actor : nullptr) {}

    /// The actor while it exists, else null. An id names one object for good, so while it is
    /// alive the pointer the link was made from is still that object's: no cast is needed.
    T* get() const { return _id.is_valid() && eng::is_alive(_id) ? _actor : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    eng::ObjectId object_id() const { return _id; }
    void reset() {
        _id = eng::ObjectId();
        _actor = nullptr;
    }

    bool operator==(const ActorLink& other) const { return _id == other._id; }

private:
    /// The actor's id, its cross-cast to eng::Object remembered per type in a small table by
    /// address: every action links the same few pegs and balls again. An entry is trusted only
    /// while its id still names a live object, and then no other actor can have that address.
    static eng::ObjectId id_of(T* actor) {
        if (actor == nullptr) {
            return {};
        }
        struct Slot {
            const T* actor = nullptr;
            eng::ObjectId id;
        };
        static thread_local std::array<Slot, ID_SLOTS> slots{};
        // Actors are nodes of one size allocated together, so their addresses share their low bits:
        // the address is mixed before it picks a slot, or a board's pegs would all share one.
        const uint64_t mixed =
            static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(actor)) * 0x9E3779B97F4A7C15ULL;
        Slot& slot = slots[static_cast<size_t>(mixed >> (64 - ID_SLOT_BITS))];
        if (slot.actor == actor && eng::is_alive(slot.id)) {
            return slot.id;
        }
        const auto* object = dynamic_cast<const eng::Object*>(actor);
        if (object == nullptr) {
            return {};
        }
        slot = Slot{actor, object->id()};
        return slot.id;
    }

    static constexpr int ID_SLOT_BITS = 8;
    static constexpr size_t ID_SLOTS = size_t{1} << ID_SLOT_BITS;

    eng::ObjectId _id;
    /// Read only while `_id` is alive.
    T* _actor = nullptr;
};

}  // namespace game
