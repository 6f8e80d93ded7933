#include <gtest/gtest.h>

#include "engine/platform/input_event.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/widget_input_router.h"
#include "game/flow/pause_menu_link.h"
#include "game/screens/pause_menu.h"
#include "tests/support/play_screen_harness.h"

namespace {

void tap(eng::Stage& stage, const eng::Button* button) {
    const eng::Vector2 at = button->get_global_rect().center();
    eng::InputEvent event;
    event.type = eng::InputEventType::TOUCH_DOWN;
    event.position = at;
    stage.push_input(event);
    event.type = eng::InputEventType::TOUCH_UP;
    stage.push_input(event);
}

// The settings button pauses the play screen; without a menu in its place the game stayed
// paused under nothing and no touch could bring it back.
TEST(PauseMenuLink, TheMenuTakesItsPlaceAndEachWayOutEndsThePause) {
    test::PlayScreenHarness harness;
    eng::WidgetInputRouter router(harness.stage);
    game::BoardScene& board = *harness.scene;
    eng::Node* place = board.get_ui_overlay_layer()->find_child("SettingsMenuPopup");
    ASSERT_NE(place, nullptr);
    const int index = place->get_index();

    board.on_settings_requested();
    ASSERT_TRUE(harness.stage.is_paused());
    game::SettingsMenuPopup* menu = game::PauseMenuLink::open_over(board);
    ASSERT_NE(menu, nullptr);
    harness.frame();
    EXPECT_EQ(menu->get_parent(), board.get_ui_overlay_layer());
    EXPECT_EQ(menu->get_name(), "SettingsMenuPopup");
    EXPECT_EQ(menu->get_index(), index);
    EXPECT_TRUE(menu->is_visible());

    tap(harness.stage, menu->return_game_button());
    EXPECT_FALSE(menu->is_visible());
    EXPECT_FALSE(harness.stage.is_paused());

    for (const bool home : {false, true}) {
        board.on_settings_requested();
        EXPECT_EQ(game::PauseMenuLink::open_over(board), menu);  // one menu, shown again
        harness.frame();
        tap(harness.stage, home ? menu->return_home_button() : menu->settings_button());
        EXPECT_FALSE(menu->is_visible()) << home;
        EXPECT_FALSE(harness.stage.is_paused()) << home;
    }
}

}  // namespace
