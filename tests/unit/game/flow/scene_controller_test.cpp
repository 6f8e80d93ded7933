/*
 * Covers the node that outlives single scenes: it switches between menu and game, keeps prewarmed
 * effect layers for the next game, owns the board background and works out where the playfield
 * lies. A layer is handed over with a store call, which makes it the controller's child, and a
 * take call gives it out once and empties the slot. The prewarm coroutine fills that same slot by
 * itself after several drawn frames. The safe area arithmetic is static and is tested without a
 * controller.
 */
#include "game/flow/scene_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/object_id.h"
#include "engine/core/project_settings.h"
#include "engine/platform/os.h"
#include "engine/time/task.h"
#include "game/flow/board_background.h"
#include "game/fx/screen/fx_layer.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_flow_fixture.h"

namespace {

class SceneControllerTest : public ::testing::Test {
protected:
    test::RunFlowStage harness{false, false};
    game::SceneController* controller = harness.root()->make_child<game::SceneController>();
};

TEST_F(SceneControllerTest, TakeWithNothingStoredAndASecondTakeGiveNothing) {
    EXPECT_EQ(controller->take_prewarmed_fx_layer(), nullptr);
    auto* layer = harness.root()->make_child<eng::Node>("FxLayer");
    controller->store_prewarmed_fx_layer(layer);
    // Storing moves the layer from the root to the controller, so it no longer depends on its old
    // parent.
    EXPECT_EQ(layer->get_parent(), controller);
    EXPECT_EQ(controller->take_prewarmed_fx_layer(), layer);
    EXPECT_EQ(controller->take_prewarmed_fx_layer(), nullptr);
}

TEST_F(SceneControllerTest, ASecondStoreFreesTheFirstLayerAtTheEndOfTheFrame) {
    auto* first = harness.root()->make_child<eng::Node>("First");
    auto* second = harness.root()->make_child<eng::Node>("Second");
    // The id is read while the node is alive; after the frame the pointer may dangle, and only the
    // id can still be asked about.
    const eng::ObjectId first_id = first->id();
    controller->store_prewarmed_fx_layer(first);
    controller->store_prewarmed_fx_layer(second);
    harness.frame();
    EXPECT_FALSE(eng::is_alive(first_id));
    EXPECT_EQ(controller->take_prewarmed_fx_layer(), second);
}

TEST_F(SceneControllerTest, ALayerFreedBySomeoneElseIsForgotten) {
    // This layer is already a child of the controller when it is stored, so the store must also
    // cope with a parent that does not change.
    auto* layer = controller->make_child<eng::Node>("WorldVfxLayer");
    controller->store_prewarmed_world_vfx_layer(layer);
    EXPECT_EQ(layer->get_parent(), controller);
    layer->free_later();
    harness.frame();
    // The slot still referred to the layer when it was freed, so the take must notice the death
    // and give null instead of a dangling pointer.
    EXPECT_EQ(controller->take_prewarmed_world_vfx_layer(), nullptr);
    EXPECT_EQ(controller->take_prewarmed_world_vfx_layer(), nullptr);
}

TEST_F(SceneControllerTest, ContinueThenNewGameClearsLoadFromSave) {
    // The game screen is not registered here: the switch is logged and the flag still follows.
    test::ScopedLogCapture log;
    controller->load_game_from_save();
    EXPECT_TRUE(controller->load_from_save());
    // A plain start after a continue must reset the flag, or the new game would be taken for a
    // saved one.
    controller->load_game();
    EXPECT_FALSE(controller->load_from_save());
    EXPECT_TRUE(log.contains("SceneController: cannot build scene scenes/game/game"));
    EXPECT_FALSE(controller->load_main_menu());
}

TEST_F(SceneControllerTest, TheGameSceneIsLoadedOnceAndShownOnEachStart) {
    int loads = 0;
    int builds = 0;
    harness.stage.scenes().register_scene(
        game::SceneController::GAME_SCENE,
        [&builds]() -> std::unique_ptr<eng::Node> {
            ++builds;
            return std::make_unique<eng::Node>("Game");
        },
        [&loads] {
            ++loads;
            return true;
        });
    // The preload accounts for the single load, and the two starts after it each build a fresh
    // node from the cached scene: one load, two builds.
    controller->preload_game();
    controller->load_game();
    controller->load_game_from_save();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(builds, 2);
    ASSERT_NE(harness.stage.get_current_scene(), nullptr);
    EXPECT_EQ(harness.stage.get_current_scene()->get_name(), "Game");
}

TEST_F(SceneControllerTest, StoringAnFxHubParksItAndTheBackgroundIsItsOwnChild) {
    auto* hub = harness.root()->make_child<game::FxLayer>();
    controller->store_prewarmed_fx_layer(hub);
    EXPECT_EQ(hub->get_parent(), controller);
    EXPECT_FALSE(hub->is_visible());  // parked until the next game adopts it
    EXPECT_EQ(controller->take_prewarmed_fx_layer(), hub);
    EXPECT_TRUE(hub->is_visible());  // and handed out unparked

    game::BoardBackground* background = controller->board_background();
    ASSERT_NE(background, nullptr);
    // The hub has been taken but the background stays the controller's child, apart from any game
    // scene.
    EXPECT_EQ(background->get_parent(), controller);
    EXPECT_TRUE(background->is_top_level());
    controller->set_playfield_x(244.0);
    EXPECT_DOUBLE_EQ(background->get_playfield_x(), 244.0);
}

eng::Task run_prewarm(game::SceneController* controller, eng::Node* parent, int* progress, bool* done) {
    // The callback is a named local, so it lives in the coroutine frame and stays valid while the
    // warm-up is suspended. It captures the progress pointer by value, and the int behind it must
    // outlive the task.
    const std::function<void()> count = [progress] { ++*progress; };
    eng::Task warmup = controller->prewarm_fx_layer(*parent, count, 4.0);
    co_await warmup;
    *done = true;
}

TEST_F(SceneControllerTest, TheHomeScreensWarmUpLeavesAWarmHubForTheNextGame) {
    eng::ProjectSettings::set_override(game::FxLayer::CAPACITY_SETTING, int64_t{3});
    const int units = controller->fx_layer_prewarm_units();
    // With the capacity set to 3 the warm-up announces 6 units, and the progress callback must
    // later have run that many times.
    EXPECT_EQ(units, 6);
    auto* render_parent = harness.root()->make_child<eng::Node>("PrewarmRender");
    int progress = 0;
    bool done = false;
    render_parent->start_task(run_prewarm(controller, render_parent, &progress, &done));
    // The warm-up waits for drawn frames, as on the home screen.
    for (int frame = 0; frame < 960 && !done; ++frame) {
        harness.frame();
        harness.stage.notify_frame_drawn();
    }
    // The override is global, so it is cleared before the ASSERT below, which could leave the test
    // early and pass the setting on to later tests.
    eng::ProjectSettings::clear_overrides();
    ASSERT_TRUE(done) << "progress " << progress;
    EXPECT_EQ(progress, units);
    auto* hub = dynamic_cast<game::FxLayer*>(controller->take_prewarmed_fx_layer());
    ASSERT_NE(hub, nullptr);
    // The hub was warmed under render_parent and must have moved to the controller, leaving
    // render_parent without children.
    EXPECT_EQ(hub->get_parent(), controller);
    EXPECT_EQ(hub->pooled_score_expression_count(), 3);
    EXPECT_EQ(render_parent->get_child_count(), 0);
}

TEST_F(SceneControllerTest, AHubFreedDuringItsWarmUpIsNotKept) {
    auto* render_parent = harness.root()->make_child<eng::Node>("PrewarmRender");
    int progress = 0;
    bool done = false;
    // The task is started on the root and not on render_parent, as that node is freed while the
    // warm-up is under way.
    harness.root()->start_task(run_prewarm(controller, render_parent, &progress, &done));
    harness.frame();
    render_parent->free_later();
    // Time goes on after the parent and the hub under it are gone, so a warm-up that resumed and
    // stored the dead hub would show up in the take below.
    harness.advance(1.0);
    EXPECT_EQ(controller->take_prewarmed_fx_layer(), nullptr);
}

// The safe area is given in window pixels, while the expected rectangle and playfield_x are in
// viewport units.
struct SafeAreaCase {
    eng::Vector2 viewport;
    eng::Vector2 window;
    eng::Rect safe_area;
    eng::Rect expected;
    double playfield_x;
};

TEST(SceneControllerSafeArea, SafeAreaAndPlayfieldLineUp) {
    const SafeAreaCase cases[] = {
        // Empty, or larger than the window: the whole viewport.
        {{720, 1280}, {720, 1280}, {0, 0, 0, 0}, {0, 0, 720, 1280}, 64.0},
        {{720, 1280}, {720, 1280}, {0, 0, 800, 1280}, {0, 0, 720, 1280}, 64.0},
        // A 1080-wide viewport: the column is centred, 244 on both sides of the channel.
        {{1080, 1280}, {1080, 1280}, {0, 0, 1080, 1280}, {0, 0, 1080, 1280}, 244.0},
        // Window pixels scale to the viewport; a safe area narrower than 720 starts at its edge.
        {{720, 1280}, {1440, 2560}, {40, 100, 1360, 2400}, {20, 50, 680, 1200}, 84.0},
    };
    // In the last case the scale is 720 / 1440 = 0.5, so 40, 100, 1360, 2400 become 20, 50, 680,
    // 1200. The playfield then starts 64 to the right of the edge at 20, which gives 84. At a
    // width of 1080 the 720 column is inset by 180, and 180 + 64 = 244.
    for (const SafeAreaCase& c : cases) {
        const eng::Rect rect = game::SceneController::safe_area_rect(c.viewport, c.window, c.safe_area);
        EXPECT_EQ(rect, c.expected);
        EXPECT_DOUBLE_EQ(game::SceneController::playfield_x_for(rect), c.playfield_x);
    }
    // The margins are equal only if the channel is 592 wide, since 1080 - 244 - 244 = 592; a
    // change to the width constant must keep this in step with the table.
    const double right_margin = 1080.0 - (244.0 + game::SceneController::PLAYFIELD_CHANNEL_WIDTH);
    EXPECT_DOUBLE_EQ(right_margin, 244.0);
}

}  // namespace
