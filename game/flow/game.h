#pragma once

#include <memory>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

namespace eng {
class Layer;
}

namespace game {

class GameContext;
class GameFlowController;

/// The in-run root, the screen scenes/game/game: builds the run's context (a new run, the
/// active scenario's run, or the autosave after Continue), adopts the FX layer warmed on the
/// home screen, keeps the shared background lined up with the board column and hands the run to
/// the flow controller (or to the first-run tutorial when its gate says one is pending).
///
/// One per run, made by the scene controller's screen switch; the stage owns it. It holds the
/// run's context, so leaving the screen drops the run's whole in-memory state; what the run
/// discovered since its last save goes into the collection first. Main thread only.
class Game : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "Game";
    static constexpr const char* SCENES_LAYER = "ScenesLayer";
    static constexpr const char* OVERLAYS_LAYER = "OverlaysLayer";
    static constexpr const char* EFFECTS_OVERLAY = "EffectsOverlay";
    static constexpr const char* FX_LAYER = "FxLayer";
    static constexpr double DESIGN_WIDTH = 720.0;
    static constexpr double PLAYFIELD_LEFT_X = 64.0;

    /// Builds the scene's own layout: the scenes' host, the flow controller with its router and
    /// overlay controller, the overlays' host above, and the screen-space layer with its own FX
    /// layer.
    Game();

    std::shared_ptr<GameContext> context;

    GameFlowController* flow_controller() const;
    /// The screen's FX layer: its own, or the prewarmed one once adopted.
    eng::Node* fx_layer() const;

    /// The context of a Continue: the autosave's run, or a fresh run when there is no usable save.
    static std::shared_ptr<GameContext> restore_context();

    void update(double delta) override;

protected:
    void on_ready() override;
    void on_exit_tree() override;

private:
    void line_up_background();
    /// Binds and starts the run flow (at once, or when the first-run tutorial completes).
    void start_flow();
    void adopt_prewarmed_fx_layer();

    eng::Connection _size_connection;
    bool _size_connected = false;
};

}  // namespace game
