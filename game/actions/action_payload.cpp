#include "game/actions/action_payload.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "game/core/same_text.h"

namespace game {

namespace {

/// The place of `name` in PAYLOAD_KEYS, or -1: for the unchecked keys a payload is given (a
/// rule's cache keys, copied payloads), which would otherwise be compared with the whole table.
int place_of(std::string_view name) {
    static const std::unordered_map<std::string_view, int> places = [] {
        std::unordered_map<std::string_view, int> table;
        int index = 0;
        for (std::string_view key : PAYLOAD_KEYS) {
            table.emplace(key, index++);
        }
        return table;
    }();
    const auto found = places.find(name);
    return found != places.end() ? found->second : -1;
}

}  // namespace

ActionPayload::ActionPayload(std::initializer_list<Field> fields) {
    _entries.reserve(fields.size());
    for (const Field& field : fields) {
        set(field.key, field.value);
    }
}

const ActionValue* ActionPayload::_lookup_text(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (same_text(entry.key(), name)) {
            return &entry.value;
        }
    }
    return nullptr;
}

const ActionValue* ActionPayload::_lookup_far(int index) const {
    for (const Entry& entry : _entries) {
        if (entry.key_index == index) {
            return &entry.value;
        }
    }
    return nullptr;
}

void ActionPayload::_place_from(size_t first) {
    for (size_t at = first; at < _entries.size(); ++at) {
        if (const int index = _entries[at].key_index; index >= 0) {
            _places[static_cast<size_t>(index)] =
                at + 1 < FAR_PLACE ? static_cast<uint8_t>(at + 1) : FAR_PLACE;
        }
    }
}

ActionValue ActionPayload::get(PayloadKey key, const ActionValue& fallback) const {
    const ActionValue* found = lookup(key);
    if (!found) {
        return fallback;
    }
    // An actor freed while the action waited reads as none even before the resolver clears it.
    return found->is_freed() ? ActionValue() : *found;
}

void ActionPayload::set(PayloadKey key, ActionValue value) {
    if (ActionValue* found = lookup(key)) {
        *found = std::move(value);
        return;
    }
    // An unchecked key may still name a key of the table: its place is found here, once.
    const int index = key.index() >= 0 ? key.index() : place_of(key.name());
    if (index >= 0) {
        _entries.emplace_back(std::move(value), index);
        _place_last();
        return;
    }
    _entries.emplace_back(std::move(value), key.name());
}

bool ActionPayload::erase(PayloadKey key) {
    const ActionValue* found = lookup(key);
    for (auto it = _entries.begin(); found != nullptr && it != _entries.end(); ++it) {
        if (&it->value == found) {
            const size_t at = static_cast<size_t>(it - _entries.begin());
            if (it->key_index >= 0) {
                _places[static_cast<size_t>(it->key_index)] = NO_PLACE;
            }
            _entries.erase(it);
            _place_from(at);
            return true;
        }
    }
    return false;
}

void ActionPayload::_forget(ActionValue& value) {
    value = ActionValue();
}

eng::Dictionary ActionPayload::plain_values() const {
    eng::Dictionary values;
    for (const Entry& entry : _entries) {
        if (!entry.value.is_object()) {
            values.set(std::string(entry.key()), entry.value.value());
        }
    }
    return values;
}

}  // namespace game
