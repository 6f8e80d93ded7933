#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/widget_input_router.h"
#include "game/flow/pause_menu_link.h"
#include "game/flow/scene_controller.h"
#include "game/screens/collection/collection_panel.h"
#include "game/screens/settings_file_board_preferences.h"
#include "game/screens/settings_menu_popup.h"
#include "game/screens/settings_panel.h"
#include "game/screens/settings_panel_toggle.h"
#include "game/screens/settings_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/play_screen_harness.h"

namespace {

void tap_at(eng::Stage& stage, eng::Vector2 at) {
    eng::InputEvent event;
    event.type = eng::InputEventType::TOUCH_DOWN;
    event.position = at;
    stage.push_input(event);
    event.type = eng::InputEventType::TOUCH_UP;
    stage.push_input(event);
}

void tap(eng::Stage& stage, const eng::Widget* widget) {
    tap_at(stage, widget->get_global_rect().center());
}

void press_key(eng::Stage& stage, eng::Key key) {
    eng::InputEvent event;
    event.type = eng::InputEventType::KEY;
    event.key = key;
    event.pressed = true;
    stage.push_input(event);
    event.pressed = false;
    stage.push_input(event);
}

/// The play screen as the flow binds it: the settings file's preferences, and the pause menu put
/// in its place whenever the screen asks for it.
class PauseMenuFlow : public ::testing::Test {
protected:
    PauseMenuFlow() {
        harness.preferences = &game::SettingsFileBoardPreferences::shared();
        harness.make_screen();
        board().pause_menu_requested().connect(board().id(),
                                               [this] { game::PauseMenuLink::open_over(board()); });
        harness.context->bus->screen_shake_enabled_changed.connect(
            [this](bool on) { shake_states.push_back(on); });
    }

    game::BoardScene& board() { return *harness.scene; }
    game::SettingsMenuPopup* menu() {
        return dynamic_cast<game::SettingsMenuPopup*>(
            board().get_ui_overlay_layer()->find_child("SettingsMenuPopup"));
    }
    game::SettingsPanel* panel() { return game::PauseMenuLink::settings_panel_of(board()); }
    void press_gear() {
        board().on_settings_requested();
        harness.frame();
    }

    test::PlayScreenHarness harness;
    eng::WidgetInputRouter router{harness.stage};
    std::vector<bool> shake_states;
};

// The settings button pauses the play screen; without a menu in its place the game stayed
// paused under nothing and no touch could bring it back.
TEST_F(PauseMenuFlow, TheMenuTakesItsPlaceAndEachWayOutEndsThePause) {
    eng::Node* place = board().get_ui_overlay_layer()->find_child("SettingsMenuPopup");
    ASSERT_NE(place, nullptr);
    const int index = place->get_index();
    const int panel_index = board().get_ui_overlay_layer()->find_child("SettingsPanel")->get_index();

    press_gear();
    ASSERT_TRUE(harness.stage.is_paused());
    game::SettingsMenuPopup* shown = menu();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get_index(), index);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->get_index(), panel_index);
    EXPECT_TRUE(shown->is_visible());
    EXPECT_FALSE(panel()->is_visible());

    tap(harness.stage, shown->return_game_button());
    EXPECT_FALSE(shown->is_visible());
    EXPECT_FALSE(harness.stage.is_paused());

    press_gear();
    EXPECT_EQ(menu(), shown);  // one menu, shown again
    // Beside the sheet, on the dimmed backdrop.
    tap_at(harness.stage, shown->dismiss_button()->get_global_rect().position + eng::Vector2(12.0, 12.0));
    EXPECT_FALSE(harness.stage.is_paused()) << "the backdrop closes it too";

    press_gear();
    tap(harness.stage, shown->return_home_button());
    EXPECT_FALSE(shown->is_visible());
    EXPECT_FALSE(harness.stage.is_paused());
}

// Settings opens the screen's own panel over the still paused round; its change reaches the
// board at once, and Close goes back to the round with the pause the round had.
TEST_F(PauseMenuFlow, SettingsOpensThePanelAndItsCloseGivesBackTheRound) {
    for (const bool paused_before : {false, true}) {
        SCOPED_TRACE(paused_before);
        harness.stage.set_paused(paused_before);
        press_gear();
        tap(harness.stage, menu()->settings_button());
        harness.frame();
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(panel()->is_visible());
        EXPECT_FALSE(menu()->is_visible());
        EXPECT_TRUE(harness.stage.is_paused());
        EXPECT_TRUE(panel()->can_update()) << "the panel works while the game is paused";

        // A second press of the gear while the panel is open does nothing.
        board().on_settings_requested();
        EXPECT_FALSE(menu()->is_visible());

        const bool shake_before = panel()->screen_shake_toggle()->is_on();
        tap(harness.stage, panel()->screen_shake_toggle());
        EXPECT_NE(panel()->screen_shake_toggle()->is_on(), shake_before);
        ASSERT_FALSE(shake_states.empty());
        EXPECT_EQ(shake_states.back(), !shake_before) << "the board follows the panel at once";
        EXPECT_EQ(game::SettingsStore::read_bool(game::SettingsStore::KEY_SCREEN_SHAKE, shake_before),
                  !shake_before);

        tap(harness.stage, panel()->close_button());
        EXPECT_FALSE(panel()->is_visible());
        EXPECT_FALSE(menu()->is_visible()) << "back to the round, not to the menu";
        EXPECT_EQ(harness.stage.is_paused(), paused_before);
    }
}

// Enter or Space presses the button that has the focus when the menu shows: back to the game.
TEST_F(PauseMenuFlow, TheKeyboardConfirmReturnsToTheGame) {
    for (const eng::Key key : {eng::Key::ENTER, eng::Key::SPACE}) {
        press_gear();
        EXPECT_EQ(menu()->focused_button(), menu()->return_game_button());
        press_key(harness.stage, eng::Key::A);
        EXPECT_TRUE(menu()->is_visible()) << "other keys do nothing";
        press_key(harness.stage, key);
        EXPECT_FALSE(menu()->is_visible());
        EXPECT_FALSE(harness.stage.is_paused());
        EXPECT_EQ(menu()->focused_button(), nullptr);
        press_key(harness.stage, key);  // nothing left to press
        EXPECT_FALSE(harness.stage.is_paused());
    }
}

// Until a collection panel is plugged into the flow, Collection leaves the menu as it was and
// says nothing; once one is, the flow gets the play screen's run and its close ends the pause.
TEST_F(PauseMenuFlow, CollectionAsksTheFlowForItsPanel) {
    auto* controller = harness.stage.get_root()->make_child<game::SceneController>();
    harness.frame();
    test::ScopedLogCapture log;
    press_gear();
    tap(harness.stage, menu()->collection_button());
    EXPECT_TRUE(menu()->is_visible());
    EXPECT_TRUE(harness.stage.is_paused());
    EXPECT_TRUE(log.lines.empty());

    std::vector<game::CollectionRequest> requests;
    controller->set_collection_opener([&requests](const game::CollectionRequest& request) {
        requests.push_back(request);
        return true;
    });
    tap(harness.stage, menu()->collection_button());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(menu()->is_visible());
    EXPECT_EQ(requests[0].host, board().get_ui_overlay_layer());
    EXPECT_EQ(requests[0].context, board().shared_context());
    EXPECT_TRUE(harness.stage.is_paused());
    ASSERT_TRUE(requests[0].on_closed);
    requests[0].on_closed();
    EXPECT_FALSE(harness.stage.is_paused());
}

// The game's own opener: the play screen's collection panel over the paused round, on the round's
// run, working while paused; Back gives the round back.
TEST_F(PauseMenuFlow, CollectionOpensThePlayScreensPanelOverThePausedRound) {
    auto* controller = harness.stage.get_root()->make_child<game::SceneController>();
    controller->set_collection_opener(&game::PauseMenuLink::open_collection);
    harness.frame();
    press_gear();
    tap(harness.stage, menu()->collection_button());
    harness.frame();
    game::CollectionPanel* collection = game::PauseMenuLink::collection_panel_of(board());
    ASSERT_NE(collection, nullptr);
    EXPECT_TRUE(collection->is_visible());
    EXPECT_FALSE(menu()->is_visible());
    EXPECT_TRUE(harness.stage.is_paused());
    EXPECT_TRUE(collection->can_update()) << "the panel works while the game is paused";
    EXPECT_FALSE(collection->cards().empty());
    EXPECT_EQ(collection->get_name(), "CollectionPanel") << "it took the place the screen kept";

    tap(harness.stage, collection->back_button());
    EXPECT_FALSE(collection->is_visible());
    EXPECT_FALSE(harness.stage.is_paused());

    // A second opening reuses the same panel and still closes once.
    press_gear();
    tap(harness.stage, menu()->collection_button());
    EXPECT_EQ(game::PauseMenuLink::collection_panel_of(board()), collection);
    tap(harness.stage, collection->back_button());
    EXPECT_FALSE(harness.stage.is_paused());
}

}  // namespace
