#include "game/actions/action_payload.h"

#include "game/actions/same_text.h"

namespace game {

ActionPayload::ActionPayload(std::initializer_list<Field> fields) {
    _entries.reserve(fields.size());
    for (const Field& field : fields) {
        set(field.key, field.value);
    }
}

const ActionValue* ActionPayload::lookup(PayloadKey key) const {
    for (const Entry& entry : _entries) {
        if (same_text(entry.key, key.name())) {
            return &entry.value;
        }
    }
    return nullptr;
}

ActionValue* ActionPayload::lookup(PayloadKey key) {
    for (Entry& entry : _entries) {
        if (same_text(entry.key, key.name())) {
            return &entry.value;
        }
    }
    return nullptr;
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
    _entries.push_back({std::string(key.name()), std::move(value)});
}

bool ActionPayload::erase(PayloadKey key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->key == key.name()) {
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
