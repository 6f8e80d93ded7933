#include "game/actions/action_payload.h"

#include <utility>

#include "game/actions/same_text.h"

namespace game {

ActionPayload::ActionPayload(std::initializer_list<Field> fields) {
    _entries.reserve(fields.size());
    for (const Field& field : fields) {
        set(field.key, field.value);
    }
}

const ActionValue* ActionPayload::lookup(PayloadKey key) const {
    // Every entry knows its key's place in the table (see `set`), so a key written in the code
    // matches exactly the entries of the same place.
    if (const int index = key.index(); index >= 0) {
        for (const Entry& entry : _entries) {
            if (entry.key_index == index) {
                return &entry.value;
            }
        }
        return nullptr;
    }
    for (const Entry& entry : _entries) {
        if (same_text(entry.key, key.name())) {
            return &entry.value;
        }
    }
    return nullptr;
}

ActionValue* ActionPayload::lookup(PayloadKey key) {
    return const_cast<ActionValue*>(std::as_const(*this).lookup(key));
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
    // An unchecked key may still name a key of the table: its place is found once, here.
    const int index = key.index() >= 0 ? key.index() : payload_key_detail::index_of(key.name());
    _entries.push_back({std::string(key.name()), std::move(value), index});
}

bool ActionPayload::erase(PayloadKey key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (key.index() >= 0 ? it->key_index == key.index() : it->key == key.name()) {
            _entries.erase(it);
            return true;
        }
    }
    return false;
}

size_t ActionPayload::clear_freed_objects() {
    size_t cleared = 0;
    for (Entry& entry : _entries) {
        if (entry.value.is_freed()) {
            entry.value = ActionValue();
            ++cleared;
        }
    }
    return cleared;
}

eng::Dictionary ActionPayload::plain_values() const {
    eng::Dictionary values;
    for (const Entry& entry : _entries) {
        if (!entry.value.is_object()) {
            values.set(entry.key, entry.value.value());
        }
    }
    return values;
}

}  // namespace game
