/*
 * Builds the run screen's node tree in the constructor, then brings the run to life in on_ready.
 * There the context is chosen first, the feedback layer is settled and bound to it, and only then
 * does control pass to the tutorial or straight to start_flow. Both routes end in start_flow with
 * the same context. Leaving the tree merges the run's discoveries while that context is still
 * held.
 */
#include "game/flow/game.h"

#include "game/fx/screen/fx_layer.h"

#include "engine/core/log.h"
#include "engine/scene/layer.h"
#include "engine/scene/stage.h"
#include "game/core/perf_trace.h"
#include "game/flow/game_flow_controller.h"
#include "game/flow/intro_tutorial_director.h"
#include "game/flow/intro_tutorial_gate.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/overlay_controller.h"
#include "game/flow/scene_controller.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/run/test_scenario_interface.h"

namespace game {

namespace {
// Scenes under the overlays, the feedback layer above both.
constexpr int SCENES_LAYER_INDEX = 1;
constexpr int OVERLAYS_LAYER_INDEX = 5;
constexpr int FX_LAYER_INDEX = 8;
}  // namespace

Game::Game() : eng::Node(NODE_NAME) {
    make_child<eng::Layer>(SCENES_LAYER, SCENES_LAYER_INDEX);
    auto* flow = make_child<GameFlowController>();
    auto* router = flow->make_child<MainSceneRouter>();
    // The path is relative to the router: one step up is the flow controller, two are this node,
    // whose child the layer is. The overlay controller's path works the same way, and as plain
    // text it can name a layer that is made only afterwards.
    router->host_path = std::string("../../") + SCENES_LAYER;
    auto* overlays = flow->make_child<OverlayController>();
    overlays->host_path = std::string("../../") + OVERLAYS_LAYER;
    make_child<eng::Layer>(OVERLAYS_LAYER, OVERLAYS_LAYER_INDEX);
    auto* effects_overlay = make_child<eng::Layer>(EFFECTS_OVERLAY, FX_LAYER_INDEX);
    auto hub = std::make_unique<FxLayer>();
    hub->set_name(FX_LAYER);
    effects_overlay->add_child(std::move(hub));
}

GameFlowController* Game::flow_controller() const {
    return get_node_as<GameFlowController>(GameFlowController::NODE_NAME);
}

// Looked up by name on each call instead of being cached, because adopt_prewarmed_fx_layer can
// replace the layer.
eng::Node* Game::fx_layer() const {
    return get_node_or_null(std::string(EFFECTS_OVERLAY) + "/" + FX_LAYER);
}

std::shared_ptr<GameContext> Game::restore_context() {
    // A save that cannot be used has been logged and moved aside by now; the player gets a new run.
    std::shared_ptr<GameState> restored = RunSaveService().load_game_state();
    // A null state is the sign that nothing could be loaded. Otherwise only the game state comes
    // from the save; the event bus is new, so listeners must attach again.
    if (!restored) {
        return GameContext::create_runtime();
    }
    return std::make_shared<GameContext>(std::move(restored), std::make_shared<GameEventBus>());
}

void Game::on_ready() {
    if (eng::Stage* stage = get_stage()) {
        _size_connection = stage->size_changed.connect(id(), [this] { line_up_background(); });
        _size_connected = true;
    }
    line_up_background();

    SceneController* scenes = SceneController::instance();
    // Without a scene controller this is false, and the run starts as a new one.
    const bool from_save = scenes != nullptr && scenes->load_from_save();
    context = from_save ? restore_context() : GameContext::create_runtime();

    // Has to come before the lookup below; otherwise the context would be bound to the layer that
    // adoption is about to discard.
    adopt_prewarmed_fx_layer();
    if (auto* hub = dynamic_cast<FxLayer*>(fx_layer())) {
        // The warmed hub was built on the home screen without a device; this one is the run's.
        if (hub->haptics() == nullptr) {
            hub->set_haptics(FxLayer::platform_haptics());
        }
        hub->bind(context);
    }

    GameFlowController* flow = flow_controller();
    if (flow == nullptr) {
        eng::Log::error("Game", "the game scene has no flow controller");
        return;
    }
    auto* router = flow->get_node_as<MainSceneRouter>(MainSceneRouter::NODE_NAME);
    // While the tutorial is pending the flow controller stays unbound and unstarted.
    if (IntroTutorialGate::pending_phase(context, from_save) != IntroTutorialGate::Phase::NONE) {
        auto* director = make_child<IntroTutorialDirector>();
        director->bind(context, router);
        // Connected before start, so a completion signalled during start is not missed. One shot,
        // so the flow is started from here at most once.
        director->tutorial_completed.connect(
            id(), [this] { start_flow(); }, eng::ConnectFlags::ONE_SHOT);
        director->start();
        return;
    }
    start_flow();
}

void Game::start_flow() {
    GameFlowController* flow = flow_controller();
    if (flow == nullptr) {
        return;
    }
    // Binding precedes start, which gives the flow its context, router and overlay controller
    // before it runs.
    flow->bind(context, flow->get_node_as<MainSceneRouter>(MainSceneRouter::NODE_NAME),
               flow->get_node_as<OverlayController>(OverlayController::NODE_NAME));
    flow->start();
}

void Game::on_exit_tree() {
    // The collection is otherwise merged at each autosave; an item that joined the run after the
    // last one (put into the bag during a round that then failed, or one left by Home or by
    // closing the window) is still the player's discovery. A scripted run keeps out of it.
    if (context != nullptr && context->state != nullptr && context->state->run_state != nullptr &&
        !TestScenarioInterface::is_scenario_active()) {
        CollectionProgressService::merge_run_discoveries(*context->state->run_state);
    }
    if (_size_connected) {
        if (eng::Stage* stage = get_stage()) {
            stage->size_changed.disconnect(_size_connection);
        }
        _size_connected = false;
    }
}

// Depends on the stage's safe area, so it runs once on entry and again at every size change.
// Without a stage or a scene controller the channel stays where it was.
void Game::line_up_background() {
    SceneController* scenes = SceneController::instance();
    eng::Stage* stage = get_stage();
    if (scenes == nullptr || stage == nullptr) {
        return;
    }
    scenes->set_playfield_x(SceneController::playfield_x_for(scenes->safe_area_rect(*stage)));
}

void Game::adopt_prewarmed_fx_layer() {
    SceneController* scenes = SceneController::instance();
    eng::Node* prewarmed = scenes != nullptr ? scenes->take_prewarmed_fx_layer() : nullptr;
    auto* canvas = get_node_as<eng::Layer>(EFFECTS_OVERLAY);
    // With nothing prewarmed, the layer made in the constructor stays in use.
    if (prewarmed == nullptr || canvas == nullptr) {
        return;
    }
    // The end of the list is the fallback slot. When the screen has its own layer, its index is
    // read first so that the adopted one takes the same place among the children.
    int index = canvas->get_child_count();
    if (eng::Node* own = fx_layer()) {
        index = own->get_index();
        own->free_later();
    }
    prewarmed->reparent(canvas, false);
    prewarmed->set_name(FX_LAYER);
    canvas->move_child(prewarmed, index);
    if (auto* hub = dynamic_cast<FxLayer*>(prewarmed)) {
        hub->prepare_for_scene_use();
    }
}

void Game::update(double delta) {
    PerfTrace::record_frame_delta(delta, "game");
}

}  // namespace game
