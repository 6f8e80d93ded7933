#include "game/screens/settings_store.h"

#include "engine/core/background_file_writer.h"
#include "engine/core/paths.h"

namespace game {

std::string SettingsStore::file_path() {
    return eng::Paths::user_path(FILE_NAME);
}

bool SettingsStore::load(eng::ConfigFile& config) {
    const std::string path = file_path();
    // A write handed to the file writer shows in what is read next.
    eng::BackgroundFileWriter::flush(path);
    return config.load_user_file(path, MAX_FILE_BYTES);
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
    // Written by the file writer, off the frame: a sync of the settings once took several
    // milliseconds mid-round. It writes in order, keeps the last good file until the new one is
    // whole, and is flushed when the game quits.
    const std::string path = file_path();
    eng::BackgroundFileWriter::write_user_file(path, config.to_text(), MAX_FILE_BYTES, "SettingsStore",
                                               "failed to save " + path);
    return true;
}

bool SettingsStore::write_value(std::string_view key, const eng::Variant& value) {
    eng::Dictionary values;
    values[std::string(key)] = value;
    return write(values);
}

}  // namespace game
