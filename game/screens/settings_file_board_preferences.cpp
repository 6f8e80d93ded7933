/*
 * Answers the play screen's preference questions from stored settings: feedback values come from a
 * freshly loaded config, while the early-finish flag goes through IntroTutorialPrefs.
 */
#include "game/screens/settings_file_board_preferences.h"

#include "engine/core/config_file.h"
#include "game/screens/settings_store.h"
#include "game/screens/tutorial/intro_tutorial_prefs.h"

namespace game {

SettingsFileBoardPreferences& SettingsFileBoardPreferences::shared() {
    static SettingsFileBoardPreferences instance;
    return instance;
}

eng::Dictionary SettingsFileBoardPreferences::feedback_preferences() const {
    eng::Dictionary preferences;
    eng::ConfigFile config;
    // A failed load gives an empty dictionary, so callers need their own fallback for missing
    // keys.
    if (!SettingsStore::load(config)) {
        return preferences;
    }
    for (const char* key :
         {SettingsStore::KEY_SFX_VOLUME, SettingsStore::KEY_VIBRATION, SettingsStore::KEY_SCREEN_SHAKE}) {
        const eng::Variant value = config.get_value(SettingsStore::SECTION, key);
        // Null values are left out: if only vibration is stored, the result has that single entry.
        if (!value.is_null()) {
            preferences[key] = value;
        }
    }
    return preferences;
}

bool SettingsFileBoardPreferences::has_seen_early_finish_hint() const {
    return IntroTutorialPrefs::has_seen_early_finish();
}

void SettingsFileBoardPreferences::mark_early_finish_hint_seen() {
    IntroTutorialPrefs::mark_early_finish_seen();
}

}  // namespace game
