/*
 * Connects the play screen to the run flow and makes the flow's scenes buildable by path.
 * Registration first hands MainSceneRouter a table of callbacks for the board's path, then gives
 * the registry one factory per scene. The router passes its callbacks a plain node, so each of
 * them casts it to BoardScene and does nothing, or yields null, when it is something else. The
 * signal handlers set up while binding look up the service or the board when they fire and skip
 * the work when it is gone.
 */
#include "game/flow/register_flow_scenes.h"

#include <memory>

#include "engine/core/deferred_calls.h"
#include "engine/scene/scene_registry.h"
#include "game/board/board_scene.h"
#include "game/core/test_logger.h"
#include "game/flow/analytics_service.h"
#include "game/flow/board_background.h"
#include "game/flow/flow_board_scene_host.h"
#include "game/flow/game.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/pause_menu_link.h"
#include "game/flow/reward_choice_overlay.h"
#include "game/flow/scene_controller.h"
#include "game/flow/start_roll_overlay.h"
#include "game/flow/test_scenario.h"
#include "game/screens/settings_file_board_preferences.h"

namespace game {

namespace {

eng::Task begin_board_round(eng::Node& scene) {
    // The play screen runs its entry over frames by itself; the flow has nothing to wait for.
    if (auto* board = dynamic_cast<BoardScene*>(&scene)) {
        board->begin_round();
    }
    // With no co_await in the body, this statement is what makes the function a coroutine that can
    // return an eng::Task, also when the cast fails.
    co_return;
}

void register_board_scene_ops() {
    MainSceneRouter::SceneOps ops;
    ops.bind = [](eng::Node& scene, const std::shared_ptr<GameContext>& context) {
        auto* board = dynamic_cast<BoardScene*>(&scene);
        if (board == nullptr) {
            return;
        }
        TestScenario* scenario = TestScenario::instance();
        // False without a scenario service or an active scenario. The `scripted &&` tests below
        // then stop before they read through `scenario`, which may be null.
        const bool scripted = scenario != nullptr && scenario->has_active_scenario();
        // The host, preferences, switches, logger and signal handlers are all in place before
        // bind(), the last call, hands over the context.
        board->set_host(&FlowBoardSceneHost::shared());
        board->set_preferences(&SettingsFileBoardPreferences::shared());
        board->set_scripted_run(scripted && scenario->is_auto_fire_enabled(),
                                scripted && scenario->should_quit_after_round());
        board->set_test_logger(&TestLogger::instance());
        board->set_analytics(AnalyticsService::instance());
        board->quit_requested().connect(board->id(), [] {
            if (TestScenario* service = TestScenario::instance()) {
                service->quit(0);
            }
        });
        // Restart after a failed round: a new run, switched once the frame is over so the
        // screen asking for it is not freed under its own handler.
        board->new_run_requested().connect(board->id(), [] {
            eng::DeferredCalls::push([] {
                if (SceneController* controller = SceneController::instance()) {
                    controller->load_game();
                }
            });
        });
        // The handler captures the id instead of the pointer, and object_cast resolves it only
        // when the menu is asked for.
        const eng::ObjectId board_id = board->id();
        board->pause_menu_requested().connect(board->id(), [board_id] {
            if (auto* screen = eng::object_cast<BoardScene>(board_id)) {
                PauseMenuLink::open_over(*screen);
            }
        });
        board->bind(context);
    };
    ops.begin_round = [](eng::Node& scene) -> eng::Task { return begin_board_round(scene); };
    ops.prepare_board_entry_preview = [](eng::Node& scene) {
        if (auto* board = dynamic_cast<BoardScene*>(&scene)) {
            board->prepare_board_entry_preview();
        }
    };
    ops.get_objectives_panel = [](eng::Node& scene) -> ObjectivesPanel* {
        auto* board = dynamic_cast<BoardScene*>(&scene);
        return board != nullptr ? board->get_objectives_panel() : nullptr;
    };
    MainSceneRouter::register_scene_ops(MainSceneRouter::BOARD_SCENE_PATH, ops);
}

}  // namespace

bool register_flow_scenes(eng::SceneRegistry& registry) {
    register_board_scene_ops();
    bool ok = registry.register_scene(
        SceneController::GAME_SCENE, []() -> std::unique_ptr<eng::Node> { return std::make_unique<Game>(); });
    // The registration stands left of `&& ok`, so it runs even after an earlier one failed. If the
    // game scene's path was taken, the other three are still registered and the result stays
    // false.
    ok = registry.register_scene(SceneController::BACKGROUND_SCENE, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<BoardBackground>();
    }) && ok;
    ok = registry.register_scene(StartBallRollOverlay::SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<StartBallRollOverlay>();
    }) && ok;
    ok = registry.register_scene(RewardChoiceOverlay::SCENE_PATH, []() -> std::unique_ptr<eng::Node> {
        return std::make_unique<RewardChoiceOverlay>();
    }) && ok;
    return ok;
}

}  // namespace game
