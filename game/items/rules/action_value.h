#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/core/object_id.h"
#include "engine/core/variant.h"
#include "game/items/item.h"

namespace game {

/// One value of an action payload or of the action cache: none, a plain value (eng::Variant), an
/// item, a board actor, or a shared record (hit event, destroy request, command, action ...).
///
/// - Items and records are held by `std::shared_ptr`, so they stay alive as long as the payload.
/// - Actors (balls, pegs, buckets) are held by object id, never owned: an actor freed while the
///   action waits in the queue reads as freed (`is_freed`) and its accessors give null.
/// - A record type may name the base under which it is stored with a member alias
///   `using action_value_family = Base;` (commands and effects do). Reading it back as any class of
///   that family then works with a checked downcast; other records must be read as the exact type
///   they were stored as.
/// Copies share the referenced objects; plain values are copied.
class ActionValue {
public:
    enum class Kind : uint8_t { NONE, VALUE, ITEM, ACTOR, OBJECT };

    ActionValue() = default;
    ActionValue(std::nullptr_t) {}
    /// A null Variant gives none.
    ActionValue(eng::Variant value);
    /// Any plain value a Variant accepts (numbers, bools, text, vectors, dictionaries ...).
    /// The constraint already leaves copies and moves to the special members.
    // NOLINTBEGIN(bugprone-forwarding-reference-overload)
    template <class T>
    requires(std::constructible_from<eng::Variant, T> &&
             !std::same_as<std::remove_cvref_t<T>, eng::Variant> &&
             !std::same_as<std::remove_cvref_t<T>, ActionValue> &&
             !std::same_as<std::remove_cvref_t<T>, std::nullptr_t>) ActionValue(T&& value)
        : ActionValue(eng::Variant(std::forward<T>(value))) {}
    // NOLINTEND(bugprone-forwarding-reference-overload)

    /// An item or a shared record; a null pointer gives none.
    template <class T>
    ActionValue(std::shared_ptr<T> object) {
        if (!object) {
            return;
        }
        if constexpr (std::is_base_of_v<Item, T>) {
            _kind = Kind::ITEM;
            _item = std::static_pointer_cast<Item>(std::move(object));
        } else {
            using Family = family_of<T>;
            _kind = Kind::OBJECT;
            _type = std::type_index(typeid(Family));
            _object = std::static_pointer_cast<void>(std::static_pointer_cast<Family>(std::move(object)));
        }
    }

    /// A board actor by its object id; an actor that is not an eng::Object (or null) gives none.
    template <class T>
    requires(std::is_polymorphic_v<T> && !std::is_base_of_v<Item, T>) ActionValue(T* actor) {
        if (const auto* object = dynamic_cast<const eng::Object*>(actor)) {
            _kind = Kind::ACTOR;
            _actor = object->id();
        }
    }

    /// The same value as `ActionValue(actor)` for the actor whose object id is `id`, for a caller
    /// that holds the id already: no cross-cast to find it. An invalid id gives none.
    static ActionValue of_actor_id(eng::ObjectId id) {
        ActionValue value;
        if (id.is_valid()) {
            value._kind = Kind::ACTOR;
            value._actor = id;
        }
        return value;
    }
    /// The same, for the actor itself found by that id: a read of the value as `T` then answers
    /// with it, as a read after a first checked cast would.
    template <class T>
    requires(std::is_polymorphic_v<T> && !std::is_base_of_v<Item, T>) static ActionValue
        of_actor_id(eng::ObjectId id, T* actor) {
        ActionValue value = of_actor_id(id);
        if (actor != nullptr && value._kind == Kind::ACTOR) {
            value._cast_type = &typeid(T);
            value._cast_object = eng::object_from_id(id);
            value._cast_result = actor;
        }
        return value;
    }

    Kind kind() const { return _kind; }
    bool is_none() const { return _kind == Kind::NONE; }
    bool is_value() const { return _kind == Kind::VALUE; }
    /// Items, actors and records.
    bool is_object() const { return _kind == Kind::ITEM || _kind == Kind::ACTOR || _kind == Kind::OBJECT; }
    bool is_item() const { return _kind == Kind::ITEM; }
    bool is_actor() const { return _kind == Kind::ACTOR; }
    /// An actor reference whose actor no longer exists.
    bool is_freed() const { return _kind == Kind::ACTOR && !eng::is_alive(_actor); }

    /// The plain value; a shared null Variant for anything else.
    const eng::Variant& value() const;
    /// Shorthands over `value()`; objects give 0 / "" / false except `as_bool`, which is true for a
    /// live object.
    double as_float() const { return value().as_float(); }
    int64_t as_int() const { return value().as_int(); }
    std::string as_string() const { return value().as_string(); }
    bool as_bool() const;

    /// The item as `T` (checked downcast), or null.
    template <class T = Item>
    std::shared_ptr<T> item() const {
        if (_kind != Kind::ITEM) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Item>) {
            return _item;
        } else {
            return std::dynamic_pointer_cast<T>(_item);
        }
    }

    /// The actor as `T` while it exists, else null. Not owning. The resolver asks the same value
    /// for the same type several times per action; the answer for the last type asked is kept
    /// for as long as the id still finds the same object, sparing the checked cast.
    template <class T>
    T* actor() const {
        if (_kind != Kind::ACTOR) {
            return nullptr;
        }
        eng::Object* object = eng::object_from_id(_actor);
        if (object == nullptr) {
            return nullptr;
        }
        if (_cast_type == &typeid(T) && _cast_object == object) {
            return static_cast<T*>(const_cast<void*>(_cast_result));
        }
        T* cast = cast_actor<T>(_actor, object);
        _cast_type = &typeid(T);
        _cast_object = object;
        _cast_result = cast;
        return cast;
    }
    eng::ObjectId actor_id() const { return _kind == Kind::ACTOR ? _actor : eng::ObjectId(); }

    /// `object` (the live object of `id`) as `T`. A successful cast is remembered per type in a
    /// small table by id: an id never names another object, and the board raises action after
    /// action about the same few pegs and balls, whose cross-casts are the dearest part of
    /// reading a payload. A failed cast is not remembered (an object under construction may not
    /// be a `T` yet).
    template <class T>
    static T* cast_actor(eng::ObjectId id, eng::Object* object) {
        struct Slot {
            eng::ObjectId id;
            const eng::Object* object = nullptr;
            T* cast = nullptr;
        };
        static thread_local std::array<Slot, ACTOR_CAST_SLOTS> slots{};
        Slot& slot = slots[id.index() % ACTOR_CAST_SLOTS];
        if (slot.id == id && slot.object == object) {
            return slot.cast;
        }
        T* cast = dynamic_cast<T*>(object);
        if (cast != nullptr) {
            slot = Slot{id, object, cast};
        }
        return cast;
    }

    /// The record as `T`, or null when it holds another type.
    template <class T>
    std::shared_ptr<T> object() const {
        using Family = family_of<T>;
        if (_kind != Kind::OBJECT || _type != std::type_index(typeid(Family))) {
            return nullptr;
        }
        auto base = std::static_pointer_cast<Family>(_object);
        if constexpr (std::is_same_v<T, Family>) {
            return base;
        } else {
            return std::dynamic_pointer_cast<T>(base);
        }
    }

    /// The same value: equal plain values, the same item or record object, the same actor id.
    bool operator==(const ActionValue& other) const;

private:
    template <class T>
    struct FamilyOf {
        using type = T;
    };
    template <class T>
    requires requires { typename T::action_value_family; }
    struct FamilyOf<T> {
        using type = typename T::action_value_family;
    };
    template <class T>
    using family_of = typename FamilyOf<std::remove_cv_t<T>>::type;

    static constexpr size_t ACTOR_CAST_SLOTS = 64;

    Kind _kind = Kind::NONE;
    eng::Variant _value;
    ItemRef _item;
    eng::ObjectId _actor;
    std::shared_ptr<void> _object;
    std::type_index _type = std::type_index(typeid(void));
    // The last answer of `actor<T>()`: the type asked for, the object the id found, the result.
    mutable const std::type_info* _cast_type = nullptr;
    mutable const eng::Object* _cast_object = nullptr;
    mutable const void* _cast_result = nullptr;
};

}  // namespace game
