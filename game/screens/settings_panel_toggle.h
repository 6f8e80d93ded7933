#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/ui/button.h"

namespace eng {
class Panel;
}

namespace game {

/// An on/off switch of the settings panel: a pill-shaped button whose child "Knob" slides to
/// the right end when on and to the left when off, with the text "ON" or "OFF" (translated) on
/// the other side. A press flips it and emits `toggled`. Owned by the settings panel.
class SettingsPanelToggle : public eng::Button {
public:
    explicit SettingsPanelToggle(std::string name);

    bool is_on() const { return _on; }
    /// Changes the state and look without emitting (loading saved values).
    void set_on_no_signal(bool on);
    /// Changes the state and emits `toggled` when it actually changed.
    void set_on(bool on);
    /// Renews the text and knob for the current state and locale.
    void refresh_look();

    eng::Signal<bool> toggled;

private:
    bool _on = true;
    eng::Panel* _knob = nullptr;
};

}  // namespace game
