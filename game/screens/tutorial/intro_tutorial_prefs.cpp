#include "game/screens/tutorial/intro_tutorial_prefs.h"

#include "engine/core/config_file.h"
#include "engine/core/log.h"
#include "game/screens/settings_store.h"

namespace game {

namespace {

std::string file_or_default(const std::string& path) {
    return path.empty() ? SettingsStore::file_path() : path;
}

}  // namespace

bool IntroTutorialPrefs::read_flag(const std::string& path, const char* key) {
    eng::ConfigFile config;
    if (!config.load_user_file(file_or_default(path))) {
        return false;
    }
    const eng::Variant value = config.get_value(SettingsStore::SECTION, key, false);
    return value.is_bool() && value.as_bool();
}

void IntroTutorialPrefs::write_flag(const std::string& path, const char* key) {
    const std::string file = file_or_default(path);
    eng::ConfigFile config;
    // A missing or broken file counts as empty; ConfigFile has moved a broken one aside already.
    config.load_user_file(file);
    config.set_value(SettingsStore::SECTION, key, true);
    if (!config.save(file)) {
        eng::Log::warning("IntroTutorialPrefs", "failed to save " + file);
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
