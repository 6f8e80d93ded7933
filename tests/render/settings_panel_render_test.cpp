/*
 * Opens the settings panel from the main menu in English and in Chinese, captures each, and checks
 * the panel by its visibility and its colours. The settings are written to the store before the
 * menu is created, so the menu starts with them in place.
 */
#include <gtest/gtest.h>

#include "engine/core/translation.h"
#include "game/screens/main_menu.h"
#include "game/screens/settings_panel.h"
#include "game/screens/settings_store.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

using SettingsPanelShot = test::FrontDoorScreenShotTest;

// Look at settings_en.png and settings_zh.png after a change: the panel over the home screen.
TEST_F(SettingsPanelShot, OverTheHomeScreenInBothLanguages) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        // Each pass gets a new menu, so nothing of the panel opened in the other language remains.
        _stage.reset();
        game::SettingsStore::write_value(game::SettingsStore::KEY_LOCALE, locale);
        game::SettingsStore::write_value(game::SettingsStore::KEY_VIBRATION, false);
        game::SettingsStore::write_value(game::SettingsStore::KEY_VFX_PREWARM_CACHE_KEY,
                                         game::MainMenu::current_cache_key());
        auto* menu = stage().get_root()->make_child<game::MainMenu>();
        // The menu runs for thirty frames before the press, and the panel gets two before the
        // capture.
        run_frames(30);
        menu->press_settings();
        run_frames(2);
        capture(std::string("settings_") + locale);
        EXPECT_TRUE(menu->settings_panel()->is_visible());
        // The amber title band with its dark title, over the card's cream body.
        const test::FramePixels shot = frame();
        const eng::Rect title(100, 260, 520, 85);
        // The region holds 520 x 85 = 44200 pixels, so about four fifths must be amber, which
        // leaves room for the title's letters.
        EXPECT_GT(shot.count_near(title, eng::Color::from_html("#f5ad24")), 35000) << "the title band";
        EXPECT_GT(shot.count_near(title, eng::Color::from_html("#1f1712")), 800) << "the title's text";
        // Here 150000 of 338000 pixels is under half, leaving the rest to whatever the card's body
        // holds.
        EXPECT_GT(shot.count_near(eng::Rect(100, 360, 520, 650), eng::Color::from_html("#faf0d9")), 150000)
            << "the card's body";
    }
}

}  // namespace
