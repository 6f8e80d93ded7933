#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"

namespace game {

/// Run-wide state dictionaries that rules keep under their own keys when the state belongs to no
/// single item ("stimulant_bucket_extra_multiplier"). Owned by the run state (made on first use),
/// copied into round snapshots and written into the autosave, so every stored value must be one
/// that JSON keeps: null, bool, int, finite real, text, and arrays and dictionaries of those.
/// Values that are not are converted where a faithful form exists (Vector2 -> [x, y], Color ->
/// [r, g, b, a], Float32Array -> array of reals, a non-text dictionary key -> its text) and
/// dropped otherwise (object ids, NaN and infinities), each with a warning naming the path.
/// Keys keep their first-insertion order.
class GameplayStateStore {
public:
    /// The stored dictionary under `key`; when absent, a JSON-writable copy of `defaults` is stored
    /// first. The reference stays valid until the key is erased or the store is destroyed, and
    /// changes made through it persist.
    eng::Dictionary& ensure_state(const std::string& key, const eng::Dictionary& defaults = {});
    /// A copy of the stored dictionary, or a fresh empty one (nothing is stored).
    eng::Dictionary get_state(std::string_view key) const;
    bool has_state(std::string_view key) const;
    /// Stores a JSON-writable copy of `state` under `key`, replacing in place.
    void set_state(const std::string& key, const eng::Dictionary& state);
    void erase_state(std::string_view key);

    /// A new store holding a deep copy of every state, same order.
    std::shared_ptr<GameplayStateStore> duplicate_runtime() const;

    /// Converts or drops, in place, whatever callers wrote through `ensure_state` that JSON cannot
    /// keep. The save calls it (or `to_dictionary`) before writing.
    void make_json_writable();
    /// Every state, JSON-writable, as {key: state} in store order (for the autosave).
    eng::Dictionary to_dictionary() const;
    /// Replaces every state with the dictionary entries of `states` (other entries are skipped
    /// with a warning).
    void restore_from_dictionary(const eng::Dictionary& states);

    /// Makes `value` JSON-writable in place; false when it must be dropped. `path` names it in the
    /// warning ("stimulant.multiplier").
    static bool sanitize_value(eng::Variant& value, const std::string& path);
    /// Sanitises every entry of `dictionary` in place, dropping what cannot be kept.
    static void sanitize_dictionary(eng::Dictionary& dictionary, const std::string& path);

    size_t size() const { return _states.size(); }
    /// The keys in store order.
    std::vector<std::string> keys() const;

private:
    struct State {
        std::string key;
        std::shared_ptr<eng::Dictionary> values;
    };

    State* _find(std::string_view key);
    const State* _find(std::string_view key) const;

    std::vector<State> _states;
};

}  // namespace game
