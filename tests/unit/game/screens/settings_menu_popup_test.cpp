/*
 * Checks the pause menu popup's signals and its handling of the stage's pause state. A button
 * press first hides the popup and then emits its signal, so a listener can open another screen
 * without the popup in the way. Pausing is done by the popup, but resuming is left to whoever
 * listens for the close request.
 */
#include "game/screens/settings_menu_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/stage.h"
#include "engine/ui/button.h"

namespace {

using game::SettingsMenuPopup;

TEST(SettingsMenuPopup, EachButtonHidesThePopupThenSignals) {
    eng::Stage stage;
    auto* popup = stage.get_root()->make_child<SettingsMenuPopup>();
    std::vector<std::string> journal;
    auto record = [&](const char* name) {
        return [&journal, popup, name] {
            // Visibility is read while the signal is being handled, so a popup that signalled
            // before hiding would leave "+shown" in the journal.
            journal.push_back(std::string(name) + (popup->is_visible() ? "+shown" : ""));
        };
    };
    popup->close_requested.connect(record("close"));
    popup->settings_selected.connect(record("settings"));
    popup->collection_selected.connect(record("collection"));
    popup->home_requested.connect(record("home"));

    for (eng::Button* button :
         {popup->dismiss_button(), popup->return_game_button(), popup->settings_button(),
          popup->collection_button(), popup->return_home_button()}) {
        // The previous press hid the popup, so it is shown anew for each button; two of the five
        // lead to the same close signal.
        popup->show_popup();
        button->pressed.emit();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"close", "close", "settings", "collection", "home"}));
}

TEST(SettingsMenuPopup, KeepsTheGamesEarlierPauseState) {
    for (const bool paused_before : {false, true}) {
        SCOPED_TRACE(paused_before);
        eng::Stage stage;
        auto* popup = stage.get_root()->make_child<SettingsMenuPopup>();
        popup->close_requested.connect([&] { popup->restore_pause(stage); });
        // Set before the popup pauses the stage, because this is the state it has to remember.
        stage.set_paused(paused_before);
        popup->pause_and_show(stage);
        EXPECT_TRUE(stage.is_paused());
        EXPECT_EQ(popup->focused_button(), popup->return_game_button());
        EXPECT_TRUE(popup->can_update()) << "the menu works while the game is paused";
        popup->return_game_button()->pressed.emit();
        // If the game was already paused it must stay so; simply unpausing on close would fail the
        // second round.
        EXPECT_EQ(stage.is_paused(), paused_before);
    }
}

}  // namespace
