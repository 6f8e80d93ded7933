#include "game/actions/action_payload.h"

#include "game/actions/same_text.h"

namespace game {

ActionPayload::ActionPayload(std::initializer_list<Entry> entries) {
    _entries.reserve(entries.size());
    for (const Entry& entry : entries) {
        set(entry.key, entry.value);
    }
}

const ActionValue* ActionPayload::lookup(std::string_view key) const {
    for (const Entry& entry : _entries) {
        if (same_text(entry.key, key)) {
            return &entry.value;
        }
    }
    return nullptr;
}

ActionValue* ActionPayload::lookup(std::string_view key) {
    for (Entry& entry : _entries) {
        if (same_text(entry.key, key)) {
            return &entry.value;
        }
    }
    return nullptr;
}

ActionValue ActionPayload::get(std::string_view key, const ActionValue& fallback) const {
    const ActionValue* found = lookup(key);
    if (!found) {
        return fallback;
    }
    // An actor freed while the action waited reads as none even before the resolver clears it.
    return found->is_freed() ? ActionValue() : *found;
}

void ActionPayload::set(std::string_view key, ActionValue value) {
    if (ActionValue* found = lookup(key)) {
        *found = std::move(value);
        return;
    }
    _entries.push_back({std::string(key), std::move(value)});
}

bool ActionPayload::erase(std::string_view key) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->key == key) {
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
