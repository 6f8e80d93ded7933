/*
 * Opens the collection from the home screen once per language and checks which cards count as
 * found, the tab's colour and the detail popover. Discoveries and settings are stored first and
 * the menu is created afterwards, so it starts out with them.
 */
#include <gtest/gtest.h>

#include "engine/core/translation.h"
#include "engine/ui/button.h"
#include "game/run/collection_progress_service.h"
#include "game/screens/collection/collection_item_card.h"
#include "game/screens/collection/collection_panel.h"
#include "game/screens/main_menu.h"
#include "game/screens/settings_store.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

using CollectionPanelShot = test::FrontDoorScreenShotTest;

// Look at collection_en.png and collection_zh.png after a change: the balls tab over the home
// screen with three balls found, one of them opened in the detail popover.
TEST_F(CollectionPanelShot, OverTheHomeScreenWithSomeBallsFound) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        // Drops the previous pass's stage along with its menu, so the second language gets a newly
        // built screen instead of one made under the first.
        _stage.reset();
        // Clearing before recording leaves the same starting point for both passes: three balls
        // found and no more.
        game::CollectionProgressService::reset_cache();
        for (const char* id : {"ball.standard", "ball.pebble", "ball.golden"}) {
            game::CollectionProgressService::record_discovery(id);
        }
        game::SettingsStore::write_value(game::SettingsStore::KEY_LOCALE, locale);
        // Stored before the menu exists, so the saved key already equals the menu's current one
        // when it is created.
        game::SettingsStore::write_value(game::SettingsStore::KEY_VFX_PREWARM_CACHE_KEY,
                                         game::MainMenu::current_cache_key());
        auto* menu = stage().get_root()->make_child<game::MainMenu>();
        run_frames(30);
        menu->press_collection();
        run_frames(2);
        game::CollectionPanel* panel = menu->collection_panel();
        ASSERT_TRUE(panel->is_visible());
        const auto cards = panel->cards();
        // The checks below index cards 0 to 3, so a shorter list must stop the test here.
        ASSERT_GE(cards.size(), 4u);
        EXPECT_TRUE(cards[0]->is_discovered() && cards[1]->is_discovered() && cards[2]->is_discovered());
        EXPECT_FALSE(cards[3]->is_discovered());
        capture(std::string("collection_") + locale);
        // The amber selected tab and the cream cards.
        const test::FramePixels shot = frame();
        EXPECT_GT(shot.count_near(panel->tab(game::CollectionPanel::Category::BALL)->get_global_rect(),
                                  eng::Color::from_html("#f5ad24")),
                  6000);
        // Emitting the card's own signal opens the popover without depending on pointer input or
        // on where the card lies.
        cards[1]->detail_requested.emit(cards[1]->item(), cards[1]->get_global_rect());
        run_frames(2);
        EXPECT_TRUE(panel->popover()->is_visible());
        capture(std::string("collection_popover_") + locale);
    }
    game::CollectionProgressService::reset_cache();
}

}  // namespace
