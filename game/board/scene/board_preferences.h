#pragma once

#include "engine/core/dictionary.h"
#include "engine/core/signal.h"

namespace game {

/// The player's saved preferences as the play screen needs them. The screens above the board
/// keep the settings file; they implement this and hand it to each play screen, which reads the
/// feedback record when it binds and again on every `settings_changed`. Not owned by the screen
/// (it must outlive it). A screen without one plays with every feedback on and shows the
/// early-finish coachmark each round.
class BoardPreferences {
public:
    virtual ~BoardPreferences() = default;

    /// "sfx_volume", "vibration" and "screen_shake" as saved; missing keys are left out.
    virtual eng::Dictionary feedback_preferences() const = 0;
    /// The early-finish coachmark was already shown on this install.
    virtual bool has_seen_early_finish_hint() const = 0;
    virtual void mark_early_finish_hint_seen() = 0;

    /// The player changed a preference; carries the whole feedback record.
    eng::Signal<const eng::Dictionary&> settings_changed;
};

}  // namespace game
