/*
 * Exercises the switching of scenes under a host node and of overlays, with attention to when old
 * nodes die and when a scene counts as loaded. A board request goes through the router, which
 * builds the scene, binds the context to it and puts it under the host, replacing the one before.
 * Preloading runs in the background, and a coroutine can wait for it before the board is shown.
 * Some tests use the fixture's stage, while those about missing or slow scenes build a bare stage
 * of their own.
 */
#include "game/flow/main_scene_router.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/object_id.h"
#include "game/flow/overlay_controller.h"
#include "game/flow/reward_choice_overlay.h"
#include "game/flow/start_roll_overlay.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_flow_fixture.h"

namespace {

using game::MainSceneRouter;

class RouterTest : public ::testing::Test {
protected:
    test::RunFlowStage harness;
    std::shared_ptr<game::GameContext> context = std::make_shared<game::GameContext>();
    // Members are initialised in the order they are declared, so harness must stay above host and
    // router, which both use its root.
    eng::Node* host = harness.root()->make_child<eng::Node>("Host");
    MainSceneRouter* router = make_router();

    MainSceneRouter* make_router() {
        auto router_node = std::make_unique<MainSceneRouter>();
        // The path is relative to the router, whose sibling is Host, and it is set before the node
        // joins the tree.
        router_node->host_path = "../Host";
        return harness.root()->add(std::move(router_node));
    }

    // The flag is set only once the awaited task has ended. It belongs to the caller and must
    // outlive the coroutine, which holds just a pointer to it.
    static eng::Task run(MainSceneRouter* r, bool* done) {
        eng::Task wait = r->wait_for_board_preload();
        co_await wait;
        *done = true;
    }
};

TEST_F(RouterTest, ShowBoardTwiceFreesTheFirstAndBindsBeforeTheTree) {
    eng::Node* first = router->show_board(context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_parent(), host);
    const eng::ObjectId first_id = first->id();
    eng::Node* second = router->show_board(context);
    auto* fake = dynamic_cast<test::RunFlowFakeScene*>(second);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->bound, context);
    EXPECT_TRUE(fake->bound_before_tree);
    EXPECT_EQ(router->get_current_board(), second);
    // The old board is looked up by id after a frame has passed, since its pointer may dangle by
    // then.
    harness.frame();
    EXPECT_FALSE(eng::is_alive(first_id));
    EXPECT_NE(router->current_scene_ops(), nullptr);
}

TEST_F(RouterTest, AScenePathThatCannotBeBuiltIsLoggedAndKeepsTheCurrentScene) {
    test::RunFlowStage bare(false, false);
    auto* lone = bare.root()->make_child<MainSceneRouter>();
    test::ScopedLogCapture log;
    EXPECT_EQ(lone->show_shop(context), nullptr);
    EXPECT_TRUE(log.contains("MainSceneRouter: cannot build scene scenes/game/shop/shop_scene"));
    EXPECT_EQ(lone->get_current_board(), nullptr);
    lone->preload_board();
    // A repeated preload of a scene that cannot be loaded must do no harm, and the wait that
    // follows must end at once instead of hanging.
    lone->preload_board();
    bool done = false;
    lone->start_task(run(lone, &done));
    EXPECT_TRUE(done);
}

TEST_F(RouterTest, WaitForPreloadWithTheSceneCachedEndsWithoutAFrame) {
    router->show_board(context);
    ASSERT_TRUE(router->is_scene_cached(MainSceneRouter::BOARD_SCENE_PATH));
    bool done = false;
    router->start_task(run(router, &done));
    // No frame runs between the start of the task and this check, so the wait cannot have paused.
    EXPECT_TRUE(done);
}

TEST_F(RouterTest, ABackgroundLoadIsAwaitedThenCachedAndAFailedOneFallsBack) {
    test::RunFlowStage bare(false, false);
    // This board is a plain node: the fixture's fake operations must not be applied to it.
    MainSceneRouter::unregister_scene_ops(MainSceneRouter::BOARD_SCENE_PATH);
    // Both values are atomic because the load function may run on a loader thread while the test
    // thread writes release and reads loads.
    std::atomic<bool> release{false};
    std::atomic<int> loads{0};
    bare.stage.scenes().register_scene(
        MainSceneRouter::BOARD_SCENE_PATH,
        []() -> std::unique_ptr<eng::Node> { return std::make_unique<eng::Node>("Board"); },
        [&release, &loads] {
            while (!release.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The first call raises the counter to 1, and 1 > 1 is false; the second raises it to
            // 2 and succeeds.
            return ++loads > 1;  // the background attempt fails, the ordinary one succeeds
        });
    auto* lone = bare.root()->make_child<MainSceneRouter>();
    lone->preload_board();
    EXPECT_EQ(bare.stage.loader().status(MainSceneRouter::BOARD_SCENE_PATH), eng::LoadStatus::IN_PROGRESS);
    bool done = false;
    lone->start_task(run(lone, &done));
    bare.frame();
    bare.frame();
    // The load is still held back by release, so two frames must not be enough to end the wait.
    EXPECT_FALSE(done);
    release = true;
    // The loop gives the loader up to 200 short sleeps, each followed by a frame, so a wait that
    // never ends fails the test instead of hanging it.
    for (int i = 0; i < 200 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bare.frame();
    }
    EXPECT_TRUE(done);
    EXPECT_NE(lone->show_board(context), nullptr);
    EXPECT_EQ(loads.load(), 2);
    EXPECT_TRUE(lone->is_scene_cached(MainSceneRouter::BOARD_SCENE_PATH));
    // With the scene cached, another preload must start no background load, which is why the
    // status reads NONE.
    lone->preload_board();
    EXPECT_EQ(bare.stage.loader().status(MainSceneRouter::BOARD_SCENE_PATH), eng::LoadStatus::NONE);
}

TEST_F(RouterTest, OverlaysShowOneAtATime) {
    auto* overlays = harness.root()->make_child<game::OverlayController>();
    // Clearing with no overlay shown must be harmless, and the double clear at the end checks the
    // same after one was shown.
    overlays->clear_overlay();
    EXPECT_EQ(overlays->get_current_overlay(), nullptr);
    game::StartBallRollOverlay* roll = overlays->show_start_ball_roll(context, true);
    ASSERT_NE(roll, nullptr);
    EXPECT_TRUE(roll->wait_for_external_ready);
    EXPECT_TRUE(roll->is_visible());
    const eng::ObjectId roll_id = roll->id();
    game::RewardChoiceOverlay* reward = overlays->show_reward_choice(context);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(overlays->get_current_overlay(), reward);
    harness.frame();
    EXPECT_FALSE(eng::is_alive(roll_id));
    overlays->clear_overlay();
    overlays->clear_overlay();
    EXPECT_EQ(overlays->get_current_overlay(), nullptr);
}

}  // namespace
