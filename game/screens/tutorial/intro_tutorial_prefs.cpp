#include "game/screens/tutorial/intro_tutorial_prefs.h"

#include "engine/core/background_file_writer.h"
#include "engine/core/config_file.h"
#include "engine/core/log.h"
#include "game/screens/settings_store.h"

namespace game {

bool IntroTutorialPrefs::read_flag(const std::string& path, const char* key) {
    if (path.empty()) {
        const eng::Variant value = SettingsStore::read(key, false);
        return value.is_bool() && value.as_bool();
    }
    eng::BackgroundFileWriter::flush(path);
    eng::ConfigFile config;
    if (!config.load_user_file(path, SettingsStore::MAX_FILE_BYTES)) {
        return false;
    }
    const eng::Variant value = config.get_value(SettingsStore::SECTION, key, false);
    return value.is_bool() && value.as_bool();
}

void IntroTutorialPrefs::write_flag(const std::string& path, const char* key) {
    // The settings file has one writer, the settings store's: a write of this file beside it
    // could land before a store write still queued, which would then put the flag back out.
    if (path.empty()) {
        SettingsStore::write_value(key, true);
        return;
    }
    eng::BackgroundFileWriter::flush(path);
    eng::ConfigFile config;
    // A missing or broken file counts as empty; ConfigFile has moved a broken one aside already.
    config.load_user_file(path, SettingsStore::MAX_FILE_BYTES);
    config.set_value(SettingsStore::SECTION, key, true);
    if (!config.save_user_file(path, SettingsStore::MAX_FILE_BYTES)) {
        eng::Log::warning("IntroTutorialPrefs", "failed to save " + path);
    }
}

bool IntroTutorialPrefs::has_seen_aim_drop(const std::string& path) {
    return read_flag(path, LEGACY_SEEN_KEY) || read_flag(path, AIM_DROP_SEEN_KEY);
}

bool IntroTutorialPrefs::has_seen_bag_edit(const std::string& path) {
    return read_flag(path, LEGACY_SEEN_KEY) || read_flag(path, BAG_EDIT_SEEN_KEY);
}

void IntroTutorialPrefs::mark_aim_drop_seen(const std::string& path) {
    write_flag(path, AIM_DROP_SEEN_KEY);
}

void IntroTutorialPrefs::mark_bag_edit_seen(const std::string& path) {
    write_flag(path, BAG_EDIT_SEEN_KEY);
}

bool IntroTutorialPrefs::has_seen_early_finish(const std::string& path) {
    return read_flag(path, EARLY_FINISH_SEEN_KEY);
}

void IntroTutorialPrefs::mark_early_finish_seen(const std::string& path) {
    write_flag(path, EARLY_FINISH_SEEN_KEY);
}

}  // namespace game
