#include "game/screens/settings_store.h"

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace game {

std::string SettingsStore::file_path() {
    return eng::Paths::user_path(FILE_NAME);
}

bool SettingsStore::load(eng::ConfigFile& config) {
    return config.load_user_file(file_path(), MAX_FILE_BYTES);
}

eng::Variant SettingsStore::read(std::string_view key, const eng::Variant& fallback) {
    eng::ConfigFile config;
    if (!load(config)) {
        return fallback;
    }
    return config.get_value(SECTION, key, fallback);
}

double SettingsStore::read_double(std::string_view key, double fallback) {
    const eng::Variant value = read(key);
    if (value.is_int() || value.is_float()) {
        return value.as_float();
    }
    return fallback;
}

bool SettingsStore::read_bool(std::string_view key, bool fallback) {
    const eng::Variant value = read(key);
    return value.is_bool() ? value.as_bool() : fallback;
}

std::string SettingsStore::read_string(std::string_view key, const std::string& fallback) {
    const eng::Variant value = read(key);
    return value.is_string() ? value.as_string() : fallback;
}

bool SettingsStore::write(const eng::Dictionary& values) {
    eng::ConfigFile config;
    // A missing or broken file counts as empty; ConfigFile has already kept a broken one aside,
    // so rewriting it here loses nothing the player could recover. One it could not move stays:
    // the writer never replaces what the reader refused.
    load(config);
    for (const auto& [key, value] : values) {
        config.set_value(SECTION, key.as_string(), value);
    }
    const std::string path = file_path();
    if (!config.save_user_file(path, MAX_FILE_BYTES)) {
        eng::Log::warning("SettingsStore", "failed to save " + path);
        return false;
    }
    return true;
}

bool SettingsStore::write_value(std::string_view key, const eng::Variant& value) {
    eng::Dictionary values;
    values[std::string(key)] = value;
    return write(values);
}

}  // namespace game
