/*
 * Covers the host that stands between a play screen and the flow around it, once without a scene
 * controller and once with one. The first test checks the fallback values and the binding of
 * overlays by path; the second follows a prewarmed effects layer from the controller into a newly
 * shown board. Scene operations are registered statically, so both tests unregister what they
 * used.
 */
#include "game/flow/flow_board_scene_host.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/stage.h"
#include "game/board/board_scene.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/register_flow_scenes.h"
#include "game/flow/scene_controller.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "tests/support/play_screen_harness.h"

namespace {

using game::FlowBoardSceneHost;
using game::MainSceneRouter;

TEST(FlowBoardSceneHostTest, WithoutAControllerTheWholeViewportIsSafeAndNothingIsWarmed) {
    eng::Stage stage;
    stage.set_visible_size({800.0, 1400.0});
    FlowBoardSceneHost& host = FlowBoardSceneHost::shared();
    EXPECT_EQ(host.safe_area_rect(stage), eng::Rect(0.0, 0.0, 800.0, 1400.0));
    EXPECT_EQ(host.take_prewarmed_world_vfx_layer(), nullptr);

    // An overlay binds through the operations registered for its path, and a path without any
    // binds nothing.
    const char* path = "scenes/test/overlay";
    // The operation captures this local by reference, so it has to be unregistered before the test
    // returns.
    int binds = 0;
    MainSceneRouter::SceneOps ops;
    ops.bind = [&binds](eng::Node&, const std::shared_ptr<game::GameContext>&) { ++binds; };
    MainSceneRouter::register_scene_ops(path, ops);
    eng::Node overlay("Overlay");
    host.bind_overlay(path, overlay, nullptr);
    MainSceneRouter::unregister_scene_ops(path);
    // With the path unregistered this call must change nothing, which is why one bind is expected
    // after two calls.
    host.bind_overlay(path, overlay, nullptr);
    EXPECT_EQ(binds, 1);
}

TEST(FlowBoardSceneHostTest, APlayScreenBoundByTheFlowAdoptsTheLayerTheHomeScreenWarmed) {
    test::PlayScreenHarness h;
    ASSERT_TRUE(game::register_flow_scenes(h.stage.scenes()));
    auto* controller = h.stage.get_root()->add(std::make_unique<game::SceneController>());
    auto* warmed = controller->add(std::make_unique<game::WorldVfxLayer>());
    controller->store_prewarmed_world_vfx_layer(warmed);

    auto screen = std::make_unique<game::BoardScene>();
    const MainSceneRouter::SceneOps* ops = MainSceneRouter::scene_ops(MainSceneRouter::BOARD_SCENE_PATH);
    ASSERT_NE(ops, nullptr);
    // The screen is bound before it becomes the current scene, through the same registered
    // operation the router holds for this path.
    ops->bind(*screen, h.context);
    auto* shown = static_cast<game::BoardScene*>(h.stage.change_scene(std::move(screen)));
    h.frame();
    MainSceneRouter::unregister_scene_ops(MainSceneRouter::BOARD_SCENE_PATH);
    // Pointer equality shows that the stored layer itself was adopted and no second one was built.
    EXPECT_EQ(shown->world_vfx_layer(), warmed);
    EXPECT_EQ(shown->context(), h.context.get());
}

}  // namespace
