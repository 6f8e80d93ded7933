/*
 * Passes each host call to the live scene controller or to the router's registered operations.
 * Both are looked up afresh on every call, so no pointer to either outlives its use here, and a
 * missing controller has a plain fallback.
 */
#include "game/flow/flow_board_scene_host.h"

#include "engine/scene/stage.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/scene_controller.h"

namespace game {

FlowBoardSceneHost& FlowBoardSceneHost::shared() {
    static FlowBoardSceneHost host;
    return host;
}

eng::Rect FlowBoardSceneHost::safe_area_rect(const eng::Stage& stage) const {
    if (const SceneController* controller = SceneController::instance()) {
        return controller->safe_area_rect(stage);
    }
    return eng::Rect(eng::Vector2(), stage.get_visible_size());
}

eng::Node* FlowBoardSceneHost::take_prewarmed_world_vfx_layer() {
    SceneController* controller = SceneController::instance();
    return controller != nullptr ? controller->take_prewarmed_world_vfx_layer() : nullptr;
}

void FlowBoardSceneHost::bind_overlay(const char* scene_path, eng::Node& overlay,
                                      const std::shared_ptr<GameContext>& context) {
    // A path with no registered operations, or with no bind among them, leaves the overlay unbound
    // without reporting it.
    if (const MainSceneRouter::SceneOps* ops = MainSceneRouter::scene_ops(scene_path);
        ops != nullptr && ops->bind) {
        ops->bind(overlay, context);
    }
}

}  // namespace game
