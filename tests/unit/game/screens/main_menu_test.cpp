/*
 * Runs the main menu on a bare stage with a fake navigator that records the calls made to it.
 * Opening a menu plans its prewarm, each frame advances the stages, and reaching READY enables the
 * start button. A cache key in the settings file decides whether the effects stage is planned, so
 * several tests write that key or open two menus in turn. Settings overrides and the locale are
 * shared by the whole process and are reset after each test.
 */
#include "game/screens/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/project_settings.h"
#include "engine/core/translation.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/board_scene.h"
#include "game/board/register_board_scenes.h"
#include "game/board/scene/board_scene_host.h"
#include "game/board/widgets/item_visual.h"
#include "game/fx/world/framework/vfx_pool.h"
#include "game/items/ball_item.h"
#include "game/run/run_save_service.h"
#include "game/screens/collection/collection_panel.h"
#include "game/screens/home_ball_demo.h"
#include "game/screens/settings_panel.h"
#include "game/screens/settings_store.h"
#include "game/screens/ticket_card.h"
#include "tests/support/front_door_fake_navigator.h"
#include "tests/support/front_door_fake_vfx.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using game::MainMenu;
using game::PrewarmStage;
using game::SettingsStore;

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Version and build key together form the cache key "1.4.0:b77" that the first-start test
        // expects in the settings file.
        eng::ProjectSettings::set_override(MainMenu::VERSION_SETTING, "1.4.0");
        eng::ProjectSettings::set_override(MainMenu::BUILD_CACHE_KEY_SETTING, "b77");
        eng::Translation::instance().add_message("zh", "START_GAME", "开始游戏");
        eng::Translation::instance().set_locale("en");
    }
    void TearDown() override {
        eng::ProjectSettings::clear_overrides();
        eng::Translation::instance().set_locale("en");
    }

    MainMenu* open_menu() {
        // The stage tree owns the menu and the test holds a plain pointer, valid until the menu is
        // freed.
        auto* menu = stage.get_root()->make_child<MainMenu>(&navigator);
        return menu;
    }
    /// Frames until the prewarm is ready (or a frame limit).
    void run_until_ready(MainMenu& menu, int limit = 4000) {
        // The frame limit turns a prewarm that never finishes into a failed check instead of an
        // endless loop.
        for (int i = 0; i < limit && !menu.is_prewarm_ready(); ++i) {
            test::front_door_frame(stage);
        }
        ASSERT_TRUE(menu.is_prewarm_ready());
    }
    static bool ran(const MainMenu& menu, PrewarmStage stage) {
        // Searches the record of stages already run, because the current stage alone cannot tell
        // whether an earlier one was skipped.
        const auto& stages = menu.get_stages_run();
        return std::find(stages.begin(), stages.end(), stage) != stages.end();
    }
    void write_autosave() {
        const std::string path = game::RunSaveService::file_path();
        // The folder is the path up to its last slash, and it has to exist before the file can be
        // written there.
        eng::Files::make_dirs(path.substr(0, path.find_last_of('/')));
        ASSERT_TRUE(eng::Files::write_text_atomic(path, "{}"));
    }
    static double card_height(const MainMenu& menu) { return menu.card()->get_size().y; }

    // Members are destroyed in reverse order: the stage goes first with its menus, while the
    // navigator they point to and the user folder are still there.
    test::ScopedUserDir user_dir;
    test::FrontDoorFakeNavigator navigator;
    eng::Stage stage;
};

TEST_F(MainMenuTest, CardLayoutWithAndWithoutAnAutosave) {
    {
        MainMenu* menu = open_menu();
        EXPECT_FALSE(menu->continue_button()->is_visible());
        // Without a save the start button takes the first row at 268. With one, Continue takes
        // that row, Start moves down 104 to 372, and the card grows by the same 104, from 516 to
        // 620.
        EXPECT_DOUBLE_EQ(menu->start_button()->get_position().y, 268.0);
        EXPECT_DOUBLE_EQ(card_height(*menu), 516.0);
        EXPECT_DOUBLE_EQ(menu->card()->get_offset(eng::Side::TOP), -258.0) << "centred on its anchor";
        // The menu is freed later, not at this call, so a frame has to run before the second one
        // is opened.
        menu->free_later();
        test::front_door_frame(stage);
    }
    write_autosave();
    // With the current key already stored no effects stage is planned, so the buttons show at once
    // instead of the progress bar.
    SettingsStore::write_value(SettingsStore::KEY_VFX_PREWARM_CACHE_KEY, MainMenu::current_cache_key());
    MainMenu* menu = open_menu();
    EXPECT_TRUE(menu->continue_button()->is_visible());
    EXPECT_DOUBLE_EQ(menu->continue_button()->get_position().y, 268.0);
    EXPECT_DOUBLE_EQ(menu->start_button()->get_position().y, 372.0);
    EXPECT_DOUBLE_EQ(card_height(*menu), 620.0);
}

TEST_F(MainMenuTest, FirstStartWarmsEffectsAndStoresTheKeySecondStartSkipsThem) {
    MainMenu* first = open_menu();
    // The user folder starts without a stored key, and that mismatch is what plans the effects
    // stage.
    EXPECT_TRUE(first->is_vfx_stage_planned());
    EXPECT_TRUE(first->prewarm_layer()->is_visible()) << "bar shown while the effects will warm";
    EXPECT_FALSE(first->start_button()->is_visible());
    // The render layer stays visible, so its content is drawn, but it sits far to the right of the
    // screen.
    EXPECT_EQ(first->prewarm_render_layer()->get_position(), eng::Vector2(4096.0, 0.0));
    EXPECT_EQ(first->get_prewarm_stage(), PrewarmStage::IDLE) << "nothing loads before the first frame";
    run_until_ready(*first);

    // The comparison is exact, so a stage that is skipped, repeated or moved fails here. A new
    // stage has to be added to this list.
    EXPECT_EQ(
        first->get_stages_run(),
        (std::vector<PrewarmStage>{PrewarmStage::MANIFEST, PrewarmStage::SCENES, PrewarmStage::GAME_SCENE,
                                   PrewarmStage::RANDOM_POOLS, PrewarmStage::ITEM_TEMPLATES,
                                   PrewarmStage::VFX, PrewarmStage::READY}));
    // The key is stored by the finished prewarm, and the second menu below compares against it.
    EXPECT_EQ(SettingsStore::read_string(SettingsStore::KEY_VFX_PREWARM_CACHE_KEY, ""), "1.4.0:b77");
    EXPECT_EQ(first->get_prewarm_units_done(), first->get_prewarm_units_total()) << "every unit was reported";
    ASSERT_NE(first->prewarm_bar_ball()->get_item(), nullptr);
    EXPECT_EQ(first->prewarm_bar_ball()->get_item()->catalog_id, "ball.standard");
    EXPECT_DOUBLE_EQ(first->prewarm_bar_ball()->spin_velocity.x, 340.0) << "a full bar rolls at 120 + 220";
    EXPECT_EQ(first->settings_button()->get_tooltip_text(), eng::Translation::instance().tr("SETTINGS"));
    EXPECT_FALSE(first->prewarm_layer()->is_visible());
    EXPECT_TRUE(first->start_button()->is_visible());
    EXPECT_FALSE(first->start_button()->is_disabled());
    EXPECT_EQ(first->start_button()->get_tint().a, 1.0f);
    EXPECT_NE(std::find(navigator.calls.begin(), navigator.calls.end(), "store_prewarmed_world_vfx_layer"),
              navigator.calls.end());
    // The warmed layer is handed to the navigator, so its pools can outlive the menu that filled
    // them.
    ASSERT_NE(navigator.kept_world_layer, nullptr);
    EXPECT_TRUE(navigator.kept_world_layer->ensure_pool()->has_vfx("teleport_rift"));
    first->free_later();
    test::front_door_frame(stage);

    MainMenu* second = open_menu();
    // Same version and same build key, so the effects are taken as warm already.
    EXPECT_FALSE(second->is_vfx_stage_planned());
    EXPECT_FALSE(second->prewarm_layer()->is_visible());
    // Unlike on the first start there is no bar to take the button's place, so it is shown dimmed
    // instead of hidden.
    EXPECT_TRUE(second->start_button()->is_visible());
    EXPECT_TRUE(second->start_button()->is_disabled()) << "dimmed and disabled until ready";
    EXPECT_FLOAT_EQ(second->start_button()->get_tint().a, 0.5f);
    EXPECT_FLOAT_EQ(second->prewarm_render_layer()->get_tint().a, 0.01f);
    run_until_ready(*second);
    EXPECT_FALSE(ran(*second, PrewarmStage::VFX));
    EXPECT_FALSE(second->start_button()->is_disabled());
}

TEST_F(MainMenuTest, EffectStageDrawsAThrowawayPlayScreenWithEightBallsOffScreen) {
    // The board scenes must be registered before the prewarm tries to build a play screen from
    // them.
    game::register_board_scenes(stage.scenes());
    // The preview lays out in the flow's safe area, as the real play screen will.
    struct InsetHost : game::BoardSceneHost {
        // The area begins 60 below the top, so a board laid out inside it has to stand at (0, 60).
        eng::Rect safe_area_rect(const eng::Stage&) const override {
            return eng::Rect(0.0, 60.0, 720.0, 1280.0);
        }
        eng::Node* take_prewarmed_world_vfx_layer() override { return nullptr; }
        void bind_overlay(const char*, eng::Node&, const std::shared_ptr<game::GameContext>&) override {}
    } host;
    navigator.board_host = &host;
    MainMenu* menu = open_menu();
    game::BoardScene* seen_preview = nullptr;
    bool preview_had_balls_in_flight = false;
    bool layers_offscreen = true;
    bool board_in_safe_area = true;
    // The preview lives for only part of the prewarm, so it has to be watched frame by frame; at
    // the end nothing is left to inspect.
    for (int i = 0; i < 4000 && !menu->is_prewarm_ready(); ++i) {
        test::front_door_frame(stage);
        for (const auto& child : menu->prewarm_render_layer()->get_children()) {
            auto* board = dynamic_cast<game::BoardScene*>(child.get());
            if (board == nullptr) {
                continue;
            }
            // Kept only for the null check after the loop. The preview has been freed by then, so
            // this pointer must not be followed.
            seen_preview = board;
            board_in_safe_area =
                board_in_safe_area && board->board()->get_position() == eng::Vector2(0.0, 60.0);
            if (auto* pool = dynamic_cast<game::BallPool*>(board->board()->find_child("BallPool"))) {
                // Latches to true, since balls need to be in flight in only one of the sampled
                // frames.
                preview_had_balls_in_flight = preview_had_balls_in_flight || pool->get_active_count() > 0;
            }
            for (const auto& part : board->get_children()) {
                // A layer is placed in screen space and does not follow its parent's offset, so
                // each needs its own x of 4096.
                if (part->is_layer() && part->get_position().x != 4096.0) {
                    layers_offscreen = false;
                }
            }
        }
    }
    ASSERT_TRUE(menu->is_prewarm_ready());
    ASSERT_NE(seen_preview, nullptr) << "the play screen was built under the prewarm render area";
    EXPECT_TRUE(layers_offscreen) << "its screen-space layers were moved out of sight too";
    EXPECT_TRUE(board_in_safe_area);
    EXPECT_TRUE(preview_had_balls_in_flight);
    // One ball is launched for each distinct item, up to the limit; the item list is taken anew
    // here, so the check follows the catalogue.
    EXPECT_EQ(menu->get_prewarm_balls_launched(),
              std::min<int>(MainMenu::BOARD_PREWARM_BALL_TEXTURE_LIMIT,
                            static_cast<int>(MainMenu::prewarm_ball_items(nullptr).size())));
    // Guards the comparison above, which would also hold if both sides were zero.
    EXPECT_GE(menu->get_prewarm_balls_launched(), 1);
    for (const auto& child : menu->prewarm_render_layer()->get_children()) {
        EXPECT_EQ(dynamic_cast<game::BoardScene*>(child.get()), nullptr) << "the preview is freed";
    }
    EXPECT_FALSE(game::RunSaveService().has_save()) << "nothing of the throwaway run is saved";
    EXPECT_EQ(menu->get_prewarm_units_done(), menu->get_prewarm_units_total());
}

TEST_F(MainMenuTest, PrewarmBallsAreDistinctCopiesEightAtMost) {
    const auto items = MainMenu::prewarm_ball_items(nullptr);
    ASSERT_FALSE(items.empty());
    EXPECT_LE(items.size(), 8u);
    // Compares each pair once, so a repeated catalogue id anywhere in the list is caught.
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            EXPECT_NE(items[i]->catalog_id, items[j]->catalog_id);
        }
    }
    const auto again = MainMenu::prewarm_ball_items(nullptr);
    // Compares pointers, not contents: two calls must not return the same object.
    EXPECT_NE(items.front(), again.front()) << "each prewarm takes its own copies, never the definition";
}

TEST_F(MainMenuTest, SettingOffSkipsTheEffectStageWhateverTheFileHolds) {
    // Must be set before the menu opens, because the plan is already fixed when open_menu returns.
    eng::ProjectSettings::set_override(MainMenu::VFX_PREWARM_ENABLED_SETTING, false);
    MainMenu* menu = open_menu();
    EXPECT_FALSE(menu->is_vfx_stage_planned());
    run_until_ready(*menu);
    EXPECT_FALSE(ran(*menu, PrewarmStage::VFX));
    // Reading back the fallback shows that no key was stored, so a later start with the setting on
    // would still warm the effects.
    EXPECT_EQ(SettingsStore::read_string(SettingsStore::KEY_VFX_PREWARM_CACHE_KEY, "none"), "none");
}

TEST_F(MainMenuTest, BarCountsTheUnitsTheFxHubReallyReports) {
    // The hub announces 43 units (3 + its 40 pooled score texts) and reports them all: with a
    // fixed 7 the bar would be full long before the hub is done.
    navigator.fx_units_announced = 43;
    navigator.fx_units_reported = 43;
    MainMenu* menu = open_menu();
    // Starts at 1.0 so that the check below fails if the callback never fires.
    double ratio_before_last_fx_unit = 1.0;
    navigator.on_fx_unit = [&](int unit) {
        if (unit == 42) {
            // The ratio has to be sampled inside the callback, while the effects are still
            // warming; once the prewarm is ready it says nothing about the way there.
            ratio_before_last_fx_unit = menu->get_prewarm_ratio();
        }
    };
    run_until_ready(*menu);
    EXPECT_LT(ratio_before_last_fx_unit, 1.0);
    EXPECT_EQ(menu->get_prewarm_units_done(), menu->get_prewarm_units_total());

    // A hub that reports more than it announced grows the total instead of pinning the bar.
    menu->free_later();
    test::front_door_frame(stage);
    // The first run stored the current key. Without this stale one the second menu would skip the
    // effects stage and the callback would never run.
    SettingsStore::write_value(SettingsStore::KEY_VFX_PREWARM_CACHE_KEY, "old");
    navigator.fx_units_announced = 2;
    navigator.fx_units_reported = 10;
    MainMenu* again = open_menu();
    double ratio_mid_fx = 1.0;
    navigator.on_fx_unit = [&](int unit) {
        // The ninth unit is well past the two announced, so a fixed total would already show a
        // full bar.
        if (unit == 9) {
            ratio_mid_fx = again->get_prewarm_ratio();
        }
    };
    run_until_ready(*again);
    EXPECT_LT(ratio_mid_fx, 1.0);
}

TEST_F(MainMenuTest, SavedLocaleIsAppliedOnlyWhenSupported) {
    SettingsStore::write_value(SettingsStore::KEY_LOCALE, "fr");
    MainMenu* menu = open_menu();
    // The locale stays at the "en" chosen in SetUp, because an unsupported code is dropped and not
    // applied.
    EXPECT_EQ(eng::Translation::instance().get_locale(), "en");
    menu->free_later();
    test::front_door_frame(stage);

    SettingsStore::write_value(SettingsStore::KEY_LOCALE, "zh");
    open_menu();
    EXPECT_EQ(eng::Translation::instance().get_locale(), "zh") << "applied before the first frame";
}

TEST_F(MainMenuTest, LeavingDuringThePrewarmStopsIt) {
    MainMenu* menu = open_menu();
    // Four frames are enough to leave IDLE but, as the stage comparison below needs, not enough to
    // finish.
    for (int i = 0; i < 4; ++i) {
        test::front_door_frame(stage);
    }
    ASSERT_NE(menu->get_prewarm_stage(), PrewarmStage::IDLE);
    // The returned pointer now owns the menu and keeps it alive outside the tree, so its state can
    // still be read after the frames below.
    std::unique_ptr<eng::Node> detached = stage.get_root()->remove_child(menu);
    const PrewarmStage stopped_at = menu->get_prewarm_stage();
    // The count is compared as well as the stage, since it would reveal any further stage that was
    // entered.
    const size_t stages = menu->get_stages_run().size();
    for (int i = 0; i < 200; ++i) {
        test::front_door_frame(stage);
    }
    EXPECT_EQ(menu->get_prewarm_stage(), stopped_at);
    EXPECT_EQ(menu->get_stages_run().size(), stages);
}

TEST_F(MainMenuTest, StartWaitsForReadyThenLeavesAndLoadsTheGame) {
    // The save must exist before the menu opens for Continue to be offered.
    write_autosave();
    MainMenu* menu = open_menu();
    // Called directly rather than through the buttons, so the guard inside the methods is tested
    // and not only the disabled state.
    menu->press_start();
    menu->press_continue();
    EXPECT_FALSE(menu->is_leaving()) << "Start and Continue wait for the prewarm";
    run_until_ready(*menu);

    // Taken before the exit animation moves the card, as the reference for how far it travels.
    const eng::Vector2 rest = menu->card()->get_position();
    menu->continue_button()->pressed.emit();
    EXPECT_TRUE(menu->is_leaving());
    EXPECT_TRUE(menu->start_button()->is_disabled());
    EXPECT_TRUE(menu->ball_demo()->is_stopped());
    // The load comes only after the exit has played, so frames run until the call is recorded, 120
    // at most.
    for (int i = 0;
         i < 120 && std::count(navigator.calls.begin(), navigator.calls.end(), "load_game_from_save") == 0;
         ++i) {
        test::front_door_frame(stage);
    }
    // Exactly one load, and from the save: Continue must not also start a fresh game.
    EXPECT_EQ(std::count(navigator.calls.begin(), navigator.calls.end(), "load_game_from_save"), 1);
    EXPECT_EQ(std::count(navigator.calls.begin(), navigator.calls.end(), "load_game"), 0);
    EXPECT_FLOAT_EQ(menu->board()->get_tint().a, 0.0f);
    // The card left with the shared pop-up exit: out of sight below its rest place, transparent.
    EXPECT_NEAR(menu->card()->get_position().y, rest.y + stage.get_visible_size().y, 0.5);
    EXPECT_FLOAT_EQ(menu->card()->get_tint().a, 0.0f);
}

TEST_F(MainMenuTest, SettingsAndCollectionButtonsWorkDuringThePrewarm) {
    MainMenu* menu = open_menu();
    // No frame has run since the menu opened, so the prewarm is still at its very start when these
    // buttons are used.
    menu->settings_button()->pressed.emit();
    EXPECT_TRUE(menu->settings_panel()->is_visible());
    menu->settings_panel()->close_button()->pressed.emit();
    EXPECT_FALSE(menu->settings_panel()->is_visible());
    menu->collection_button()->pressed.emit();
    EXPECT_TRUE(menu->collection_panel()->is_visible());
    EXPECT_FALSE(menu->collection_panel()->cards().empty());
    menu->collection_panel()->back_button()->pressed.emit();
    EXPECT_FALSE(menu->collection_panel()->is_visible());
}

}  // namespace
