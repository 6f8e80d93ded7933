#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/time/task.h"
#include "game/screens/collection_request.h"

namespace eng {
class Node;
class Stage;
}  // namespace eng

namespace game {

class BoardSceneHost;
class WorldVfxLayer;

/// What the home screen needs from the application's scene flow: starting or continuing a
/// run, the collection panel, the safe area, and a keeper for the effect layers warmed on the
/// home screen. The scene controller implements it; tests use a fake. Not owned by the home
/// screen (it must outlive the screen). Every hook but the two run starts has a harmless default,
/// so a flow that does not offer a feature (no collection panel yet) simply leaves it out.
class HomeScreenNavigator {
public:
    virtual ~HomeScreenNavigator() = default;

    /// Switches to a new run. Called at the end of a frame, after the exit animation.
    virtual void load_game() = 0;
    /// Switches to the run in the autosave (a fresh run when it does not load).
    virtual void load_game_from_save() = 0;

    /// Builds the game screen ahead of use (a prewarm stage).
    virtual void preload_game() {}
    /// Shows the collection panel over `request.host`; false when there is none (the button
    /// then does nothing).
    virtual bool open_collection([[maybe_unused]] const CollectionRequest& request) { return false; }
    /// The display's safe area in design units; the whole visible viewport by default.
    virtual eng::Rect safe_area_rect(const eng::Stage& stage) const;
    /// Where the shared screen background draws the playfield's left edge.
    virtual void set_playfield_x(double x) {}

    /// Units the FX hub's warm-up reports through its progress callback (3 + its pool capacity),
    /// so the bar's total counts them truly. 0 when there is no hub to warm.
    virtual int fx_layer_prewarm_units() const { return 0; }
    /// Builds the FX hub under `render_parent`, warms it at `playback_speed` calling `progress`
    /// once per unit, and keeps it for the next game. Nothing by default.
    virtual eng::Task prewarm_fx_layer(eng::Node& render_parent, std::function<void()> progress,
                                       double playback_speed);
    /// Takes the warmed world effect layer for the next play screen; the default drops it.
    virtual void store_prewarmed_world_vfx_layer(std::unique_ptr<WorldVfxLayer> layer);
    /// What the home screen's play-screen preview asks of the flow (safe area, warmed layer);
    /// none by default, so the preview lays out over the whole viewport.
    virtual BoardSceneHost* board_scene_host() { return nullptr; }
};

}  // namespace game
