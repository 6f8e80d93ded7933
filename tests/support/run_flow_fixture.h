#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "engine/time/task.h"
#include "game/flow/main_scene_router.h"
#include "game/run/game_context.h"

namespace test {

/// A stand-in play screen or shop for the run flow's tests: records which of the routed scene's
/// operations the flow called, and on which run.
class RunFlowFakeScene : public eng::Node {
public:
    explicit RunFlowFakeScene(std::string name) : eng::Node(std::move(name)) {}

    std::shared_ptr<game::GameContext> bound;
    bool bound_before_tree = false;
    int begin_round_calls = 0;
    int preview_calls = 0;
    int refresh_calls = 0;
    int show_main_calls = 0;
};

/// A headless stage on virtual time, with the game's content folder and fake scenes registered
/// at the play screen's and the shop's paths (with every optional operation unless told not to).
/// The operations are process-wide, so they are removed again when the fixture ends.
class RunFlowStage {
public:
    static constexpr double FRAME = 1.0 / 120.0;

    explicit RunFlowStage(bool register_board = true, bool register_shop = true, bool board_has_ops = true) {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        if (register_board) {
            register_fake(game::MainSceneRouter::BOARD_SCENE_PATH, "FakeBoard", board_has_ops);
        }
        if (register_shop) {
            register_fake(game::MainSceneRouter::SHOP_SCENE_PATH, "FakeShop", true);
        }
    }
    ~RunFlowStage() {
        game::MainSceneRouter::unregister_scene_ops(game::MainSceneRouter::BOARD_SCENE_PATH);
        game::MainSceneRouter::unregister_scene_ops(game::MainSceneRouter::SHOP_SCENE_PATH);
    }
    RunFlowStage(const RunFlowStage&) = delete;
    RunFlowStage& operator=(const RunFlowStage&) = delete;

    eng::Stage stage;
    int builds = 0;

    eng::Node* root() { return stage.get_root(); }

    void frame() {
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        stage.process_frame(FRAME);
    }
    void advance(double seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.5);
        for (int i = 0; i < frames; ++i) {
            frame();
        }
    }

private:
    void register_fake(const std::string& path, const std::string& name, bool with_ops) {
        stage.scenes().register_scene(path, [this, name]() -> std::unique_ptr<eng::Node> {
            ++builds;
            return std::make_unique<RunFlowFakeScene>(name);
        });
        game::MainSceneRouter::SceneOps ops;
        ops.bind = [](eng::Node& scene, const std::shared_ptr<game::GameContext>& context) {
            if (auto* fake = dynamic_cast<RunFlowFakeScene*>(&scene)) {
                fake->bound = context;
                fake->bound_before_tree = !scene.is_in_stage();
            }
        };
        if (with_ops) {
            ops.begin_round = [](eng::Node& scene) -> eng::Task {
                return begin_round(static_cast<RunFlowFakeScene&>(scene));
            };
            ops.prepare_board_entry_preview = [](eng::Node& scene) {
                ++static_cast<RunFlowFakeScene&>(scene).preview_calls;
            };
            ops.refresh_current_view = [](eng::Node& scene) {
                ++static_cast<RunFlowFakeScene&>(scene).refresh_calls;
            };
            ops.show_main = [](eng::Node& scene) { ++static_cast<RunFlowFakeScene&>(scene).show_main_calls; };
        }
        game::MainSceneRouter::register_scene_ops(path, ops);
    }

    static eng::Task begin_round(RunFlowFakeScene& scene) {
        ++scene.begin_round_calls;
        co_return;
    }
};

}  // namespace test
