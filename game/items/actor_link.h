#pragma once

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
    ActorLink(T* actor) {  // NOLINT(google-explicit-constructor): links are set from actors everywhere
        if (const auto* object = dynamic_cast<const eng::Object*>(actor)) {
            _id = object->id();
        }
    }

    /// The actor while it exists, else null.
    T* get() const { return _id.is_valid() ? eng::object_cast<T>(_id) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    eng::ObjectId object_id() const { return _id; }
    void reset() { _id = eng::ObjectId(); }

    bool operator==(const ActorLink& other) const { return _id == other._id; }

private:
    eng::ObjectId _id;
};

}  // namespace game
