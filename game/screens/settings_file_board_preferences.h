#pragma once

#include "game/board/scene/board_preferences.h"

namespace game {

/// The play screen's preferences kept in the settings file through `SettingsStore`: every read
/// loads the file anew, so a panel's change and a restart both show. The early-finish flag is
/// read and written here until the tutorial's own prefs take it over.
///
/// One process-wide instance (`shared`) serves every play screen; every settings panel tells its
/// changes on its `settings_changed`. Main thread only.
class SettingsFileBoardPreferences final : public BoardPreferences {
public:
    static SettingsFileBoardPreferences& shared();

    eng::Dictionary feedback_preferences() const override;
    bool has_seen_early_finish_hint() const override;
    void mark_early_finish_hint_seen() override;
};

}  // namespace game
