#pragma once

#include "engine/core/signal.h"
#include "engine/ui/widget.h"

namespace eng {
class Button;
class Label;
class Stage;
}  // namespace eng

namespace game {

/// The pause menu of a round: back to the game, the settings, the collection, or home. Every
/// button hides the popup first and then fires its signal; the play screen that hosts it (as
/// its `UI` child) pauses the game before `show_popup` and restores its earlier pause state on
/// `close_requested`. Keeps working while the game is paused. Starts hidden.
class SettingsMenuPopup : public eng::Widget {
public:
    static constexpr double BUTTON_PRESS_SCALE = 0.96;
    static constexpr double BUTTON_PRESS_DURATION = 0.08;

    SettingsMenuPopup();

    /// Shows the popup and gives `ReturnGameButton` the keyboard focus (Enter or Space press it).
    void show_popup();
    void hide_popup();

    /// For the host: remembers whether `stage` was paused, pauses it and shows the popup.
    void pause_and_show(eng::Stage& stage);
    /// For the host, on `close_requested` of the popup or of the panels it opened: brings back
    /// the pause state remembered by `pause_and_show`.
    void restore_pause(eng::Stage& stage) const;

    /// From `DismissButton` (the backdrop) and `ReturnGameButton`.
    eng::Signal<> close_requested;
    eng::Signal<> settings_selected;
    eng::Signal<> collection_selected;
    eng::Signal<> home_requested;

    eng::Button* dismiss_button() const { return _dismiss; }
    eng::Button* return_game_button() const { return _return_game; }
    eng::Button* settings_button() const { return _settings; }
    eng::Button* collection_button() const { return _collection; }
    eng::Button* return_home_button() const { return _return_home; }
    /// The menu's button that has the keyboard focus while shown, or null.
    eng::Button* focused_button() const;

protected:
    void on_ready() override;
    /// Enter or Space presses the focused button while the popup shows.
    void input(const eng::InputEvent& event) override;

private:
    void refresh_texts();

    eng::Button* _dismiss = nullptr;
    eng::Button* _return_game = nullptr;
    eng::Button* _settings = nullptr;
    eng::Button* _collection = nullptr;
    eng::Button* _return_home = nullptr;
    eng::Label* _title = nullptr;
    eng::Button* _focus = nullptr;
    bool _was_paused = false;
};

}  // namespace game
