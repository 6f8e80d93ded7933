/*
 * Builds, reads and compares the tagged union. Only the union member that the kind names is alive,
 * so the kind is checked before a member is touched.
 */
#include "game/items/rules/action_value.h"

namespace game {

// A record, owned or borrowed, takes no more room than a plain value: the value is no larger for
// holding one.
static_assert(sizeof(ActionValue) == sizeof(eng::Variant) + alignof(eng::Variant));

ActionValue::ActionValue(eng::Variant value) {
    if (!value.is_null()) {
        ::new (&_value) eng::Variant(std::move(value));
        _kind = Kind::VALUE;
    }
}

// The reference points into this value, so it must not be used after the value is reassigned or
// destroyed; the other kinds share one static null.
const eng::Variant& ActionValue::value() const {
    static const eng::Variant null_value;
    return _kind == Kind::VALUE ? _value : null_value;
}

bool ActionValue::as_bool() const {
    switch (_kind) {
        case Kind::NONE:
            return false;
        case Kind::VALUE:
            return _value.as_bool();
        case Kind::ACTOR:
            return eng::is_alive(_actor.id);
        case Kind::ITEM:
            return true;
        case Kind::OBJECT:
            return _borrowed ? !_borrowed_object.held.expired() : _object.pointer != nullptr;
    }
    return false;
}

bool ActionValue::operator==(const ActionValue& other) const {
    if (_kind != other._kind) {
        return false;
    }
    switch (_kind) {
        case Kind::NONE:
            return true;
        case Kind::VALUE:
            return _value == other._value;
        case Kind::ITEM:
            return _item == other._item;
        case Kind::ACTOR:
            return _actor.id == other._actor.id;
        case Kind::OBJECT:
            // Addresses are compared, so an owned and a borrowed handle on one live record are
            // equal. Two expired borrowed records both give null and also compare equal.
            return _any_record_address() == other._any_record_address();
    }
    return false;
}

}  // namespace game
