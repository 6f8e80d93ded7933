/*
 * Keeps one process-wide set of settings and answers typed lookups from it. A lookup goes through
 * find, which loads the settings file on first use and then asks the overrides before the stored
 * values. Loading parses the text and flattens its nested tables into slash keys. Overrides live
 * in a map of their own, so they survive a reload and can be set before the first lookup. Nothing
 * here is locked.
 */
#include "engine/core/project_settings.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace eng {

namespace {

constexpr const char* LOG_CLASS = "ProjectSettings";
constexpr const char* SETTINGS_FILE = "project_settings.toml";

// is_transparent, together with std::equal_to<>, lets find take a string_view. Stored strings are
// hashed as string_views too, so both forms of a key give the same hash.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Looked up by string_view without building a key: PerfTrace asks on every hot-path call.
using SettingsMap = std::unordered_map<std::string, Variant, KeyHash, std::equal_to<>>;

struct SettingsState {
    bool loaded = false;
    SettingsMap values;  // full slash key -> value
    SettingsMap overrides;
    std::unordered_set<std::string> warned_keys;
};

// Built on the first call, so a lookup made while other static objects are being set up still
// finds it ready.
SettingsState& state() {
    static SettingsState settings;
    return settings;
}

// Turns {"a": {"b": {"c": 1}}} into "a/b/c" = 1. A key that already contains slashes is kept as it
// is, so a quoted full key ends up under the same name. An empty name adds no slash: its value
// takes the prefix itself as key. Tables are not stored, so has() does not find a key that names
// just a table, and when two paths give the same key the one visited last wins.
void flatten(const std::string& prefix, const Dictionary& table, SettingsMap& out) {
    for (const auto& [key, value] : table) {
        const std::string name = key.as_string();
        const std::string full = prefix.empty() ? name : (name.empty() ? prefix : prefix + "/" + name);
        if (value.is_dictionary()) {
            flatten(full, value.as_dictionary(), out);
        } else {
            out.insert_or_assign(full, value);
        }
    }
}

// The pointer leads into one of the maps and holds until that entry is removed, so callers copy
// the value out at once. nullptr means that the key is in neither map.
const Variant* find(std::string_view key) {
    ProjectSettings::ensure_loaded();
    const SettingsState& settings = state();
    if (auto it = settings.overrides.find(key); it != settings.overrides.end()) {
        return &it->second;
    }
    auto it = settings.values.find(key);
    return it != settings.values.end() ? &it->second : nullptr;
}

// insert reports true only the first time a key is added, which limits the log to one line for a
// key that is asked again and again. load_text and reset empty the set.
void warn_type(std::string_view key, const Variant& value, const char* wanted) {
    SettingsState& settings = state();
    if (settings.warned_keys.insert(std::string(key)).second) {
        Log::warning(LOG_CLASS, std::string(key) + " holds a " + value.type_name() + ", expected " + wanted +
                                    "; using the default");
    }
}

}  // namespace

Variant ProjectSettings::get(std::string_view key, const Variant& fallback) {
    const Variant* value = find(key);
    return value != nullptr ? *value : fallback;
}

bool ProjectSettings::get_bool(std::string_view key, bool fallback) {
    const Variant* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    // A number is accepted as a bool as well; text such as "yes" gets the warning and the
    // fallback.
    if (value->is_bool() || value->is_number()) {
        return value->as_bool();
    }
    warn_type(key, *value, "a bool");
    return fallback;
}

int64_t ProjectSettings::get_int(std::string_view key, int64_t fallback) {
    const Variant* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_number()) {
        return value->as_int();
    }
    warn_type(key, *value, "an int");
    return fallback;
}

double ProjectSettings::get_float(std::string_view key, double fallback) {
    const Variant* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_number()) {
        return value->as_float();
    }
    warn_type(key, *value, "a real");
    return fallback;
}

std::string ProjectSettings::get_string(std::string_view key, const std::string& fallback) {
    const Variant* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_string()) {
        return value->str();
    }
    warn_type(key, *value, "a string");
    return fallback;
}

bool ProjectSettings::has(std::string_view key) {
    return find(key) != nullptr;
}

void ProjectSettings::ensure_loaded() {
    if (!state().loaded) {
        load(Paths::content_path(SETTINGS_FILE));
    }
}

bool ProjectSettings::load(const std::string& path) {
    SettingsState& settings = state();
    const std::optional<std::string> text = Files::read_text(path);
    if (!text) {
        // Marked as loaded although nothing was read; otherwise each lookup would try the file and
        // log the warning again.
        settings.loaded = true;
        settings.values.clear();
        Log::warning(LOG_CLASS, "cannot read " + path + "; every setting keeps its default");
        return false;
    }
    return load_text(*text, path);
}

bool ProjectSettings::load_text(std::string_view text, std::string_view source_name) {
    SettingsState& settings = state();
    settings.loaded = true;
    // Cleared before parsing, so a fault leaves no stored settings rather than those of the
    // previous load.
    settings.values.clear();
    settings.warned_keys.clear();
    ConfigFile file;
    std::string fault;
    if (!file.parse(text, source_name, &fault)) {
        Log::error(LOG_CLASS, "cannot parse " + std::string(source_name) + " (" + fault +
                                  "); every setting keeps its default");
        return false;
    }
    flatten("", file.sections(), settings.values);
    return true;
}

void ProjectSettings::set_override(std::string_view key, const Variant& value) {
    state().overrides.insert_or_assign(std::string(key), value);
}

void ProjectSettings::clear_overrides() {
    state().overrides.clear();
}

// Clearing loaded is what makes the next lookup read the file again; clear_overrides leaves the
// stored values in place.
void ProjectSettings::reset() {
    SettingsState& settings = state();
    settings.loaded = false;
    settings.values.clear();
    settings.overrides.clear();
    settings.warned_keys.clear();
}

}  // namespace eng
