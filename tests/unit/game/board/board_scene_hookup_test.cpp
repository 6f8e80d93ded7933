/*
 * Checks the connections between the board scene and its surroundings: scoreboard, analytics,
 * editor overlay, prewarmed effect layer, aim preview, event bus and viewport. Each test builds a
 * screen through the harness and, where turns matter, starts a round and waits for the shot-ready
 * phase. The harness port steers the physics side, deciding how long a ball stays in play, what
 * happens on landing and what feedback precedes a drop. Several tests touch registries or settings
 * shared by the process and undo that themselves.
 */
#include "game/board/board_scene.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/project_settings.h"
#include "engine/platform/recording_analytics_sdk.h"
#include "game/board/actors/ball.h"
#include "game/board/aim/aim_guide.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/scoreboard.h"
#include "game/board/scene/board_overlays.h"
#include "game/board/turn/stage_complete_event.h"
#include "game/core/vfx_request.h"
#include "game/flow/analytics_service.h"
#include "game/flow/flow_board_scene_host.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/scene_controller.h"
#include "game/fx/screen/confetti_burst.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/items/run_state.h"
#include "game/run/game_event_bus.h"
#include "tests/support/play_screen_harness.h"

namespace {

using game::BoardTurnPhase;

// ASSERT_TRUE needs a function returning void, and a failure here leaves this helper alone; the
// calling test carries on with its next statement.
void start_round(test::PlayScreenHarness& h) {
    h.scene->begin_round();
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
}

TEST(BoardSceneHookupTest, TheScoreboardFollowsTheRoundsScoreDuringAShot) {
    test::PlayScreenHarness h;
    start_round(h);
    h.port->ball_physics_frames = -1;  // the ball stays in play
    h.scene->launch_aimed_ball();
    h.frame();
    // The score is written straight into the run while the shot is still resolving, so the display
    // has to follow the run state during the shot and not wait for its end. It is padded to six
    // digits.
    h.run().score = 1234.0;
    h.scene->request_hud_update(true);
    h.run_seconds(0.1);
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::SHOT_RESOLVING);
    EXPECT_EQ(h.scene->scoreboard()->score_text(), "001234");
}

TEST(BoardSceneHookupTest, AClearedRoundReportsTheStageItClearedToAnalytics) {
    test::PlayScreenHarness h;
    eng::RecordingAnalyticsSdk sdk;
    eng::ProjectSettings::set_override("brimwold/analytics/enabled", true);
    eng::ProjectSettings::set_override("brimwold/analytics/game_key", std::string("k"));
    eng::ProjectSettings::set_override("brimwold/analytics/secret_key", std::string("s"));
    game::AnalyticsService analytics(&sdk, "Linux");
    analytics.initialize_from_project_settings();
    // Overrides are shared by the process, so they are removed right after the service has read
    // them; it must remain initialised without them.
    eng::ProjectSettings::clear_overrides();
    ASSERT_TRUE(analytics.is_initialized());
    h.scene->set_analytics(&analytics);
    start_round(h);
    // Level and round are noted before play, so the expected event names the stage that was being
    // played whatever the run holds after the clear.
    const int64_t level = h.run().current_level;
    const int64_t round = h.run().level_round;
    // The target is read at the moment of landing, so one landed ball is enough to meet it.
    h.port->on_land = [&h] { h.run().score = h.state().target_score; };
    bool cleared = false;
    h.context->bus->round_cleared.connect([&cleared] { cleared = true; });
    while (!h.scene->pending_balls().empty() || h.scene->turn_phase() != BoardTurnPhase::ROUND_FINISHING) {
        ASSERT_TRUE(h.run_until([&h] {
            return h.scene->can_player_drop() || h.scene->turn_phase() == BoardTurnPhase::ROUND_FINISHING;
        }));
        // The wait above also ends when the round is finishing, and in that phase no further ball
        // may be launched.
        if (h.scene->turn_phase() == BoardTurnPhase::ROUND_FINISHING) {
            break;
        }
        h.scene->launch_aimed_ball();
    }
    // The clear is announced some time after the finishing phase begins, so the analytics call is
    // looked for after this signal. Exactly one progression event may have been sent by then.
    ASSERT_TRUE(h.run_until([&cleared] { return cleared; }, 5.0));
    const auto progression = sdk.calls_named("add_progression_event");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0].args[2].as_string(), game::StageCompleteEvent::stage_id(level));
    EXPECT_EQ(progression[0].args[3].as_string(), game::StageCompleteEvent::round_id(round));
    EXPECT_FALSE(h.scene->confetti()->pieces().empty()) << "the clear sequence threw confetti";
}

TEST(BoardSceneHookupTest, TheEditorIsBoundToTheRunBeforeItJoinsTheBoard) {
    test::PlayScreenHarness h;
    h.stage.scenes().register_scene(game::BoardOverlays::EDIT_SCENE,
                                    [] { return std::make_unique<eng::Node>("EditScene"); });
    int binds = 0;
    bool bound_outside_tree = false;
    std::shared_ptr<game::GameContext> bound;
    game::MainSceneRouter::SceneOps ops;
    ops.bind = [&](eng::Node& scene, const std::shared_ptr<game::GameContext>& context) {
        ++binds;
        // Recorded inside the callback, because whether the editor is already on the stage can
        // only be seen at the moment of binding.
        bound_outside_tree = !scene.is_in_stage();
        bound = context;
    };
    game::MainSceneRouter::register_scene_ops(game::BoardOverlays::EDIT_SCENE, ops);
    h.scene->set_host(&game::FlowBoardSceneHost::shared());
    start_round(h);
    h.scene->on_edit_requested();
    // The callbacks refer to local variables, so they must leave the shared registry before the
    // test ends. Taking them out here also requires the binding to have happened within
    // on_edit_requested.
    game::MainSceneRouter::unregister_scene_ops(game::BoardOverlays::EDIT_SCENE);
    ASSERT_NE(h.scene->get_current_edit_scene(), nullptr);
    EXPECT_EQ(binds, 1);
    EXPECT_TRUE(bound_outside_tree);
    EXPECT_EQ(bound, h.context);
}

TEST(BoardSceneHookupTest, TheFirstScreenAdoptsTheHomeScreensPrewarmedEffectLayer) {
    test::PlayScreenHarness h;
    const eng::Node* own = h.scene->get_node("Board/WorldVfxLayer");
    ASSERT_NE(dynamic_cast<const game::WorldVfxLayer*>(own), nullptr)
        << "a real layer even without a prewarm";

    auto* controller = h.stage.get_root()->add(std::make_unique<game::SceneController>());
    auto* prewarmed = controller->add(std::make_unique<game::WorldVfxLayer>());
    // Hidden on purpose: the visibility check below then proves that adopting the layer shows it.
    prewarmed->hide();
    controller->store_prewarmed_world_vfx_layer(prewarmed);
    // The host has to be set before make_screen, since the new screen picks up its effect layer
    // while it is being built.
    h.host = &game::FlowBoardSceneHost::shared();
    h.make_screen();
    // The adopted layer's place among its siblings is kept for comparison with the layer of the
    // next screen.
    const int index = h.scene->world_vfx_layer()->get_index();
    EXPECT_EQ(h.scene->world_vfx_layer(), prewarmed);
    EXPECT_EQ(h.scene->get_node("Board/WorldVfxLayer"), prewarmed);
    EXPECT_EQ(prewarmed->get_z_index(), 4);
    EXPECT_TRUE(prewarmed->is_visible());
    EXPECT_TRUE(prewarmed->is_context_bound());

    // A second screen gets a different layer at the same index. The old pointer is merely compared
    // here, not followed, because it belonged to the previous screen.
    h.make_screen();
    EXPECT_NE(h.scene->world_vfx_layer(), nullptr);
    EXPECT_NE(h.scene->world_vfx_layer(), prewarmed) << "handed out once";
    EXPECT_EQ(h.scene->world_vfx_layer()->get_index(), index) << "at the scene's own place";
}

TEST(BoardSceneHookupTest, TheNextBallWaitsInertAtTheLaunchPoint) {
    test::PlayScreenHarness h;
    start_round(h);
    h.frame();
    ASSERT_TRUE(h.scene->is_aim_live());
    game::Ball* preview = h.scene->aim_guide()->get_preview_ball();
    ASSERT_NE(preview, nullptr);
    // Both sides are brought to the base item type to compare identity: the preview holds the very
    // item that will be launched, not a copy.
    EXPECT_EQ(std::static_pointer_cast<game::Item>(preview->item()), h.scene->next_ball_item());
    // With layer and mask both 0 the preview neither hits anything nor is hit, and being frozen
    // keeps it out of gravity's reach. Half a simulated second must leave it at the launch point.
    EXPECT_EQ(preview->get_collision_layer(), 0u);
    EXPECT_EQ(preview->get_collision_mask(), 0u);
    EXPECT_TRUE(preview->is_frozen());
    const eng::Vector2 launch = h.scene->aim_guide()->get_launch_point();
    h.run_seconds(0.5);
    EXPECT_LT((preview->get_position() - launch).length(), 1e-6) << "it does not fall";
}

TEST(BoardSceneHookupTest, APreparedCoinFlipIsRequestedOnTheBusAtItsPlace) {
    test::PlayScreenHarness h;
    std::vector<game::VfxRequestRef> requests;
    h.context->bus->vfx_requested.connect(
        [&requests](const game::VfxRequestRef& r) { requests.push_back(r); });
    start_round(h);
    // The feedback is placed in the port before the launch, and the request is expected directly
    // after launch_aimed_ball returns, with no frame run in between.
    h.port->pre_drop_feedback.set("has_feedback", true);
    h.port->pre_drop_feedback.set("multiplier", 3.0);
    h.port->pre_drop_feedback.set("canvas_position", eng::Vector2(300.0, 180.0));
    h.scene->launch_aimed_ball();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->vfx_id, "coin.flip");
    EXPECT_EQ(requests[0]->canvas_position, eng::Vector2(300.0, 180.0));
    EXPECT_DOUBLE_EQ(requests[0]->params.get("multiplier").as_float(), 3.0);
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::SHOT_RESOLVING) << "the drop does not wait for it";
}

TEST(BoardSceneHookupTest, ALargerViewportCentresTheBoardAcrossAndRestsItOnTheBottom) {
    test::PlayScreenHarness h;
    // Taken before the resize, since the scoreboard is expected not to move with the board.
    const eng::Vector2 scoreboard = h.scene->scoreboard()->get_position();
    h.stage.set_visible_size({800.0, 1400.0});
    // The board measures 720 by 1280, so it is centred at (800 - 720) / 2 = 40 and pushed down by
    // 1400 - 1280 = 120. The bottom actions keep their 177 px distance from the lower edge.
    EXPECT_EQ(h.scene->board()->get_position(), eng::Vector2(40.0, 120.0));
    EXPECT_EQ(h.scene->scoreboard()->get_position(), scoreboard) << "no insets: the scene's place";
    EXPECT_DOUBLE_EQ(h.scene->bottom_actions()->get_position().y, 1400.0 - 177.0);
}

}  // namespace
