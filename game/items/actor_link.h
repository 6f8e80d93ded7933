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
    ActorLink(T* actor) : _id(id_of(actor)) {}

    /// The actor while it exists, else null.
    T* get() const { return _id.is_valid() ? eng::object_cast<T>(_id) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    eng::ObjectId object_id() const { return _id; }
    void reset() { _id = eng::ObjectId(); }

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
        Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(actor) >> 4) % ID_SLOTS];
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

    static constexpr size_t ID_SLOTS = 64;

    eng::ObjectId _id;
};

}  // namespace game
