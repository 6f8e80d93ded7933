/*
 * Keeps named state dictionaries in insertion order and brings their contents into a form the
 * autosave can hold. Values are cleaned when they enter through defaults, a set or a restore.
 * Writes made through the reference from ensure_state bypass that cleaning, so they are handled
 * later, by make_json_writable in place or by to_dictionary on a copy. Cleaning recurses through
 * arrays and dictionaries and carries a dotted path along for the warnings.
 */
#include "game/items/gameplay_state_store.h"

#include <cmath>

#include "engine/core/log.h"

namespace game {
namespace {

void warn_dropped(const std::string& path, const char* what) {
    eng::Log::warning("GameplayStateStore",
                      "dropped " + std::string(what) + " at \"" + path + "\": the autosave cannot keep it");
}

}  // namespace

// On true the value may have been replaced by its converted form. On false it is left for the
// caller to discard, and the warning has already been logged.
bool GameplayStateStore::sanitize_value(eng::Variant& value, const std::string& path) {
    using Type = eng::Variant::Type;
    switch (value.type()) {
        case Type::NIL:
        case Type::BOOL:
        case Type::INT:
        case Type::STRING:
            return true;
        case Type::FLOAT:
            // JSON has no notation for NaN or infinity.
            if (!std::isfinite(value.as_float())) {
                warn_dropped(path, "a real that is not finite");
                return false;
            }
            return true;
        case Type::VECTOR2: {
            const eng::Vector2 v = value.as_vector2();
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
                warn_dropped(path, "a vector that is not finite");
                return false;
            }
            // The array form is what Variant::as_vector2 reads back.
            value = eng::Array{v.x, v.y};
            return true;
        }
        case Type::COLOR: {
            const eng::Color c = value.as_color();
            value = eng::Array{c.r, c.g, c.b, c.a};
            return true;
        }
        case Type::FLOAT32_ARRAY: {
            eng::Array converted;
            for (float element : value.as_float32_array()) {
                if (!std::isfinite(element)) {
                    warn_dropped(path, "a packed real array with values that are not finite");
                    // One bad element drops the whole packed array, while the plain array case
                    // below loses only the element itself.
                    return false;
                }
                converted.push_back(static_cast<double>(element));
            }
            value = std::move(converted);
            return true;
        }
        case Type::ARRAY: {
            eng::Array* array = value.array_ref();
            eng::Array kept;
            for (size_t i = 0; i < array->size(); ++i) {
                eng::Variant element = (*array)[i];
                // Dropping an element closes the gap: [1, NaN, 3] becomes [1, 3], so 3 moves from
                // index 2 to 1. The path in the warning uses the index before the move.
                if (sanitize_value(element, path + "." + std::to_string(i))) {
                    kept.push_back(std::move(element));
                }
            }
            value = std::move(kept);
            return true;
        }
        case Type::DICTIONARY:
            sanitize_dictionary(*value.dict_ref(), path);
            return true;
        case Type::OBJECT_ID:
            warn_dropped(path, "an object id");
            return false;
    }
    return false;
}

// Collects the result in a second dictionary, because the one being iterated must not change under
// the loop. It is assigned back only if a key or value differed, and into the same object, so
// references to the dictionary itself stay valid.
void GameplayStateStore::sanitize_dictionary(eng::Dictionary& dictionary, const std::string& path) {
    bool changed = false;
    eng::Dictionary kept;
    for (const auto& [key, value] : dictionary) {
        std::string key_text = key.is_string() ? key.str() : key.as_string();
        const std::string child_path = path.empty() ? key_text : path + "." + key_text;
        eng::Variant copy = value;
        if (!key.is_string()) {
            eng::Log::warning("GameplayStateStore", "key at \"" + child_path + "\" stored as text");
            changed = true;
        }
        if (!sanitize_value(copy, child_path)) {
            changed = true;
            continue;
        }
        // The type is compared as well, so a conversion counts as a change even if the two values
        // compare equal.
        if (!(copy == value) || copy.type() != value.type()) {
            changed = true;
        }
        kept.set(eng::Variant(std::move(key_text)), std::move(copy));
    }
    if (changed) {
        dictionary = std::move(kept);
    }
}

// A linear search is enough to find the one match: both places that add a new key look it up here
// first, so a key occurs at most once.
GameplayStateStore::State* GameplayStateStore::_find(std::string_view key) {
    for (State& state : _states) {
        if (state.key == key) {
            return &state;
        }
    }
    return nullptr;
}

const GameplayStateStore::State* GameplayStateStore::_find(std::string_view key) const {
    for (const State& state : _states) {
        if (state.key == key) {
            return &state;
        }
    }
    return nullptr;
}

eng::Dictionary& GameplayStateStore::ensure_state(const std::string& key, const eng::Dictionary& defaults) {
    if (State* existing = _find(key)) {
        // The defaults matter only on first use; an existing state is returned untouched, without
        // filling in keys it lacks.
        return *existing->values;
    }
    auto values = std::make_shared<eng::Dictionary>(defaults.deep_copy());
    sanitize_dictionary(*values, key);
    // The vector may move its entries when it grows, but the dictionary sits behind a shared
    // pointer and stays put, which keeps earlier returned references valid.
    _states.push_back(State{key, values});
    return *values;
}

eng::Dictionary GameplayStateStore::get_state(std::string_view key) const {
    if (const State* existing = _find(key)) {
        return *existing->values;
    }
    return {};
}

bool GameplayStateStore::has_state(std::string_view key) const {
    return _find(key) != nullptr;
}

void GameplayStateStore::set_state(const std::string& key, const eng::Dictionary& state) {
    // The copy is complete before the store changes, so passing the reference obtained from
    // ensure_state for the same key works.
    eng::Dictionary copy = state.deep_copy();
    sanitize_dictionary(copy, key);
    if (State* existing = _find(key)) {
        *existing->values = std::move(copy);
        return;
    }
    _states.push_back(State{key, std::make_shared<eng::Dictionary>(std::move(copy))});
}

// Frees the dictionary, so a reference from ensure_state for this key must not be used afterwards.
// An unknown key changes nothing.
void GameplayStateStore::erase_state(std::string_view key) {
    std::erase_if(_states, [&](const State& state) { return state.key == key; });
}

std::shared_ptr<GameplayStateStore> GameplayStateStore::duplicate_runtime() const {
    auto copy = std::make_shared<GameplayStateStore>();
    copy->_states.reserve(_states.size());
    for (const State& state : _states) {
        // Each state gets a dictionary of its own; copying the pointer would let changes in one
        // store show up in the other.
        copy->_states.push_back(
            State{state.key, std::make_shared<eng::Dictionary>(state.values->deep_copy())});
    }
    return copy;
}

void GameplayStateStore::make_json_writable() {
    for (State& state : _states) {
        sanitize_dictionary(*state.values, state.key);
    }
}

eng::Dictionary GameplayStateStore::to_dictionary() const {
    eng::Dictionary result;
    for (const State& state : _states) {
        // Cleaning a copy leaves the live state as it was, so a value that cannot be kept is
        // warned about again on each call.
        eng::Dictionary copy = state.values->deep_copy();
        sanitize_dictionary(copy, state.key);
        result.set(eng::Variant(state.key), eng::Variant(std::move(copy)));
    }
    return result;
}

void GameplayStateStore::restore_from_dictionary(const eng::Dictionary& states) {
    // Ends the validity of references handed out earlier, even for keys that are restored below.
    _states.clear();
    for (const auto& [key, value] : states) {
        const std::string key_text = key.as_string();
        if (!value.is_dictionary()) {
            eng::Log::warning("GameplayStateStore", "skipped state \"" + key_text + "\": not a dictionary");
            continue;
        }
        // Goes through set_state so loaded data is cleaned like other input, and entries whose
        // keys read as the same text end in one state, the later one.
        set_state(key_text, value.as_dictionary());
    }
}

std::vector<std::string> GameplayStateStore::keys() const {
    std::vector<std::string> result;
    result.reserve(_states.size());
    for (const State& state : _states) {
        result.push_back(state.key);
    }
    return result;
}

}  // namespace game
