#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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

    ActionValue() {}  // NOLINT(modernize-use-equals-default): the union holds nothing yet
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
            ::new (&_item) ItemRef(std::static_pointer_cast<Item>(std::move(object)));
            _kind = Kind::ITEM;
        } else {
            using Family = family_of<T>;
            ::new (&_object)
                Record{std::static_pointer_cast<void>(std::static_pointer_cast<Family>(std::move(object))),
                       &typeid(Family)};
            _kind = Kind::OBJECT;
        }
    }

    /// A record made in the same allocation as the action whose payload holds it, held without
    /// owning it: an owning value there would keep its own action alive for good. It reads as
    /// `ActionValue(object)` while that action lives; a copy owns the record (and so the action)
    /// like any other. Values moved within the payload stay borrowed, so such a payload is never
    /// moved out of its action.
    template <class T>
    requires(!std::is_base_of_v<Item, T>) static ActionValue borrowed(const std::shared_ptr<T>& object) {
        ActionValue value;
        if (object) {
            using Family = family_of<T>;
            // A record stored as its own class is at the address the handle holds: the handle is
            // borrowed as it is, with no share of it taken and let go of in between.
            std::weak_ptr<void> held;
            if constexpr (std::is_same_v<T, Family>) {
                held = object;
            } else {
                held = std::static_pointer_cast<void>(std::static_pointer_cast<Family>(object));
            }
            void* address = static_cast<Family*>(object.get());
            ::new (&value._borrowed_object) BorrowedRecord{std::move(held), address, &typeid(Family)};
            value._kind = Kind::OBJECT;
            value._borrowed = true;
        }
        return value;
    }

    ActionValue(const ActionValue& other) { _copy_from(other); }
    ActionValue(ActionValue&& other) noexcept { _move_from(other); }
    ActionValue& operator=(const ActionValue& other) {
        if (this != &other) {
            // Copied first: `other` may be held, through a record, by what this value lets go.
            ActionValue copy(other);
            _destroy();
            _move_from(copy);
        }
        return *this;
    }
    ActionValue& operator=(ActionValue&& other) noexcept {
        if (this != &other) {
            _destroy();
            _move_from(other);
        }
        return *this;
    }
    ~ActionValue() { _destroy(); }

    /// A board actor by its object id; an actor that is not an eng::Object (or null) gives none.
    template <class T>
    requires(std::is_polymorphic_v<T> && !std::is_base_of_v<Item, T>) ActionValue(T* actor) {
        if (const auto* object = dynamic_cast<const eng::Object*>(actor)) {
            _actor = Actor{object->id()};
            _kind = Kind::ACTOR;
        }
    }

    /// The same value as `ActionValue(actor)` for the actor whose object id is `id`, for a caller
    /// that holds the id already: no cross-cast to find it. An invalid id gives none.
    static ActionValue of_actor_id(eng::ObjectId id) {
        ActionValue value;
        if (id.is_valid()) {
            value._actor = Actor{id};
            value._kind = Kind::ACTOR;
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
            value._actor.cast_type = &typeid(T);
            value._actor.cast_object = eng::object_from_id(id);
            value._actor.cast_result = actor;
        }
        return value;
    }
    /// `of_actor_id(id, actor)` for a caller that has just read `object`, the live object of `id`
    /// (`eng::object_from_id`), and found `actor` from it: the same value, made inline without
    /// reading the object table again.
    template <class T>
    requires(std::is_polymorphic_v<T> && !std::is_base_of_v<Item, T>) static ActionValue
        of_found_actor(eng::ObjectId id, const eng::Object* object, T* actor) {
        ActionValue value;
        if (id.is_valid()) {
            value._actor = Actor{id};
            value._kind = Kind::ACTOR;
            if (actor != nullptr) {
                value._actor.cast_type = &typeid(T);
                value._actor.cast_object = object;
                value._actor.cast_result = actor;
            }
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
    bool is_freed() const { return _kind == Kind::ACTOR && !eng::is_alive(_actor.id); }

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

    /// The item itself without a share of it, or null: for a caller that only compares it.
    const Item* item_ptr() const { return _kind == Kind::ITEM ? _item.get() : nullptr; }

    /// The actor as `T` while it exists, else null. Not owning. The resolver asks the same value
    /// for the same type several times per action; the answer for the last type asked is kept
    /// for as long as the id still finds the same object, sparing the checked cast.
    template <class T>
    T* actor() const {
        if (_kind != Kind::ACTOR) {
            return nullptr;
        }
        eng::Object* object = eng::object_from_id(_actor.id);
        if (object == nullptr) {
            return nullptr;
        }
        if (_actor.cast_type == &typeid(T) && _actor.cast_object == object) {
            return static_cast<T*>(const_cast<void*>(_actor.cast_result));
        }
        return _cast_and_keep<T>(object);
    }
    eng::ObjectId actor_id() const { return _kind == Kind::ACTOR ? _actor.id : eng::ObjectId(); }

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
        if (_kind != Kind::OBJECT) {
            return nullptr;
        }
        std::shared_ptr<Family> base;
        if (_borrowed) {
            if (*_borrowed_object.type != typeid(Family)) {
                return nullptr;
            }
            base = std::static_pointer_cast<Family>(_borrowed_object.held.lock());
        } else {
            if (*_object.type != typeid(Family)) {
                return nullptr;
            }
            base = std::static_pointer_cast<Family>(_object.pointer);
        }
        if constexpr (std::is_same_v<T, Family>) {
            return base;
        } else {
            return std::dynamic_pointer_cast<T>(base);
        }
    }

    /// The record `object<T>()` would give, without a share of it: for a caller that only looks
    /// at it. Null where `object<T>()` is null (another type, a borrowed record whose action is
    /// gone). Valid while this value holds it unchanged, and for a borrowed record while its
    /// action lives.
    template <class T>
    T* object_in_place() const {
        using Family = family_of<T>;
        auto* base = static_cast<Family*>(_record_address(typeid(Family)));
        if constexpr (std::is_same_v<T, Family>) {
            return base;
        } else {
            return dynamic_cast<T*>(base);
        }
    }

    /// `object<T>()` for a caller that holds `owner`, a share of the action the record may have
    /// been made with. A borrowed record of that same owner (a hit's record, read with its action
    /// in hand) is shared by copying `owner` onto its address: the weak handle would lock to that
    /// very owner and address, and a live `owner` keeps it from expiring, so the lock is spared.
    /// Any other value reads as `object<T>()`.
    template <class T, class U>
    std::shared_ptr<T> object_sharing(const std::shared_ptr<U>& owner) const {
        using Family = family_of<T>;
        if (_kind == Kind::OBJECT && _borrowed && !owner.owner_before(_borrowed_object.held) &&
            !_borrowed_object.held.owner_before(owner) && owner.use_count() != 0) {
            if (*_borrowed_object.type != typeid(Family)) {
                return nullptr;
            }
            auto* base = static_cast<Family*>(_borrowed_object.address);
            T* record = nullptr;
            if constexpr (std::is_same_v<T, Family>) {
                record = base;
            } else {
                record = dynamic_cast<T*>(base);
            }
            return record != nullptr ? std::shared_ptr<T>(owner, record) : nullptr;
        }
        return object<T>();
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

    /// An actor by id, with the last answer of `actor<T>()`: the type asked for, the object the id
    /// found, the result.
    struct Actor {
        eng::ObjectId id;
        mutable const std::type_info* cast_type = nullptr;
        mutable const eng::Object* cast_object = nullptr;
        mutable const void* cast_result = nullptr;
    };
    /// An owned record and the family it was stored under.
    struct Record {
        std::shared_ptr<void> pointer;
        const std::type_info* type = nullptr;
    };
    /// A borrowed record (see `borrowed`): its weak handle, the address that handle holds, and
    /// the family. The address is kept beside the handle so that a look at the record needs no
    /// lock: it is the record for as long as the handle has not expired.
    struct BorrowedRecord {
        std::weak_ptr<void> held;
        void* address = nullptr;
        const std::type_info* type = nullptr;
    };

    /// The record if it is stored under `family`, else null; null too for a borrowed record whose
    /// action is gone.
    void* _record_address(const std::type_info& family) const {
        if (_kind != Kind::OBJECT) {
            return nullptr;
        }
        if (_borrowed) {
            return *_borrowed_object.type == family && !_borrowed_object.held.expired()
                       ? _borrowed_object.address
                       : nullptr;
        }
        return *_object.type == family ? _object.pointer.get() : nullptr;
    }
    /// The record whatever its family, as `_record_address` gives it.
    const void* _any_record_address() const {
        if (_borrowed) {
            return _borrowed_object.held.expired() ? nullptr : _borrowed_object.address;
        }
        return _object.pointer.get();
    }

    /// `actor<T>()` past its kept answer: the cast, kept for the next read. Out of line, so that
    /// the kept answer, read many times an action, is given without the cast's setup.
    template <class T>
    [[gnu::noinline]] T* _cast_and_keep(eng::Object* object) const {
        T* cast = cast_actor<T>(_actor.id, object);
        _actor.cast_type = &typeid(T);
        _actor.cast_object = object;
        _actor.cast_result = cast;
        return cast;
    }

    /// Lets go of what the value holds and leaves it none.
    void _destroy() noexcept;
    /// Only into a value that holds nothing (none, or just destroyed).
    void _copy_from(const ActionValue& other);
    /// Only into a value that holds nothing; `other` is left none.
    void _move_from(ActionValue& other) noexcept;

    // One of these, told by `_kind`: a value is made, copied and freed many times an action, and
    // keeping only the one it holds makes it a third of the size and frees it without visiting
    // the rest.
    Kind _kind = Kind::NONE;
    // A record held through `_borrowed_object`, not `_object`. Kept in the room the union's
    // alignment leaves after `_kind`, so the value is no larger for it.
    bool _borrowed = false;
    // NOLINTBEGIN(readability-identifier-naming): the anonymous union's members are this class's
    // own private fields, named as such.
    union {
        eng::Variant _value;
        ItemRef _item;
        Actor _actor;
        Record _object;
        BorrowedRecord _borrowed_object;
    };
    // NOLINTEND(readability-identifier-naming)
};

// Inline: every payload entry an action makes and frees passes through these.
inline void ActionValue::_destroy() noexcept {
    switch (_kind) {
        case Kind::NONE:
            return;
        case Kind::VALUE:
            _value.~Variant();
            break;
        case Kind::ITEM:
            _item.~ItemRef();
            break;
        case Kind::ACTOR:
            break;
        case Kind::OBJECT:
            if (_borrowed) {
                _borrowed_object.~BorrowedRecord();
            } else {
                _object.~Record();
            }
            break;
    }
    _kind = Kind::NONE;
    _borrowed = false;
}

inline void ActionValue::_copy_from(const ActionValue& other) {
    switch (other._kind) {
        case Kind::NONE:
            return;
        case Kind::VALUE:
            ::new (&_value) eng::Variant(other._value);
            break;
        case Kind::ITEM:
            ::new (&_item) ItemRef(other._item);
            break;
        case Kind::ACTOR:
            ::new (&_actor) Actor(other._actor);
            break;
        case Kind::OBJECT:
            if (!other._borrowed) {
                ::new (&_object) Record(other._object);
            } else if (std::shared_ptr<void> owned = other._borrowed_object.held.lock()) {
                // A copy may outlive the action the record lives with: it owns it.
                ::new (&_object) Record{std::move(owned), other._borrowed_object.type};
            } else {
                return;
            }
            break;
    }
    _kind = other._kind;
}

inline void ActionValue::_move_from(ActionValue& other) noexcept {
    switch (other._kind) {
        case Kind::NONE:
            return;
        case Kind::VALUE:
            ::new (&_value) eng::Variant(std::move(other._value));
            break;
        case Kind::ITEM:
            ::new (&_item) ItemRef(std::move(other._item));
            break;
        case Kind::ACTOR:
            ::new (&_actor) Actor(other._actor);
            break;
        case Kind::OBJECT:
            if (other._borrowed) {
                ::new (&_borrowed_object) BorrowedRecord(std::move(other._borrowed_object));
            } else {
                ::new (&_object) Record(std::move(other._object));
            }
            _borrowed = other._borrowed;
            break;
    }
    _kind = other._kind;
    other._destroy();
}

}  // namespace game
