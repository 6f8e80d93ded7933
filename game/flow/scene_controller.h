#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/screens/home_screen_navigator.h"

namespace eng {
class Os;
class Stage;
}  // namespace eng

namespace game {

class BoardBackground;
class WorldVfxLayer;

/// The app-wide switch between the two top-level screens, the home screen and the in-run root
/// `Game`. It remembers whether the current run was started by Continue, loads the game screen
/// once and keeps it ready, and keeps the effect layers the home screen warmed until the next
/// game and play screen take them. It also owns the shared screen background drawn behind every screen.
///
/// One per process: a node named "SceneController" at the root of the scene tree, made before
/// the first screen (the tree owns it; `instance()` reaches it). The cached layers are its own
/// children until taken. Main thread only.
class SceneController : public eng::Node, public HomeScreenNavigator {
public:
    static constexpr const char* NODE_NAME = "SceneController";
    static constexpr const char* MAIN_MENU_SCENE = "scenes/main/main";
    static constexpr const char* GAME_SCENE = "scenes/game/game";
    static constexpr const char* BACKGROUND_SCENE = "scenes/game/board/visuals/background_bleed";
    static constexpr const char* FX_LAYER_SCENE = "scenes/game/fx/fx_layer";
    /// What the FX hub's warm-up reports besides one unit per pooled score expression.
    static constexpr int FX_LAYER_PREWARM_FIXED_UNITS = 3;
    static constexpr double DESIGN_WIDTH = 720.0;
    static constexpr double DESIGN_HEIGHT = 1280.0;
    static constexpr double PLAYFIELD_LEFT_X = 64.0;
    static constexpr double PLAYFIELD_CHANNEL_WIDTH = 592.0;

    SceneController();
    ~SceneController() override;

    /// The live controller, or null.
    static SceneController* instance();

    /// The OS facilities whose window size and safe area line up the screens; not owned, may be
    /// null (the whole viewport then counts as safe).
    void set_os(const eng::Os* os) { _os = os; }

    /// Switches to the home screen, built anew each time. False when it cannot be built.
    bool load_main_menu();
    /// Runs the game screen's load step once per process.
    void preload_game() override;
    /// A new run: `load_from_save` false, then the game screen.
    void load_game() override;
    /// A continued run: `load_from_save` true, then the game screen.
    void load_game_from_save() override;
    /// True while the current `Game` was started by Continue.
    bool load_from_save() const { return _load_from_save; }
    bool is_game_scene_loaded() const { return _game_scene_loaded; }

    /// Keeps `layer` (already somewhere in the tree, or detached and handed over) under this
    /// node until `take_prewarmed_fx_layer`; a different layer kept before is freed at the end of
    /// the frame. Nothing for null.
    void store_prewarmed_fx_layer(eng::Node* layer);
    void store_prewarmed_fx_layer(std::unique_ptr<eng::Node> layer);
    /// The kept FX layer, forgotten as it is handed out (still a child of this node: the taker
    /// moves it). An FX hub comes out unparked (`prepare_for_scene_use` already called). Null
    /// when none is kept or it no longer exists.
    eng::Node* take_prewarmed_fx_layer();
    void store_prewarmed_world_vfx_layer(eng::Node* layer);
    void store_prewarmed_world_vfx_layer(std::unique_ptr<WorldVfxLayer> layer) override;
    eng::Node* take_prewarmed_world_vfx_layer();

    /// The display's safe area in viewport units: the whole viewport when the safe area is empty
    /// or larger than the window, else the safe area scaled from window pixels.
    static eng::Rect safe_area_rect(eng::Vector2 viewport_size, eng::Vector2 window_size,
                                    eng::Rect safe_area);
    eng::Rect safe_area_rect(const eng::Stage& stage) const override;
    /// Where the 592-wide playfield channel starts for a safe area: the 720-wide column centred
    /// in it (or at its left edge when narrower) plus the 64 px margin.
    static double playfield_x_for(const eng::Rect& safe_area);
    /// The shared background's playfield edge, in viewport pixels.
    void set_playfield_x(double x) override;
    double get_playfield_x() const { return _playfield_x; }
    /// The one shared screen background, made when the controller becomes ready (null before).
    BoardBackground* board_background() const;

    /// 3 + the hub's score expression capacity (the project setting, at least 1).
    int fx_layer_prewarm_units() const override;
    /// Builds an FX hub under `render_parent`, waits a frame, runs its warm-up and keeps the
    /// warmed hub for the next `Game` (`store_prewarmed_fx_layer`). A hub freed during the
    /// warm-up (the home screen left) is simply not kept.
    eng::Task prewarm_fx_layer(eng::Node& render_parent, std::function<void()> progress,
                               double playback_speed) override;
    /// What opens the collection panel for the home screen and the pause menu; until one is set
    /// there is no panel and `open_collection` answers false without a word.
    using CollectionOpener = std::function<bool(const CollectionRequest&)>;
    void set_collection_opener(CollectionOpener opener) { _collection_opener = std::move(opener); }
    bool open_collection(const CollectionRequest& request) override;

    /// The flow's hooks for play screens made outside the router (the home screen's preview).
    BoardSceneHost* board_scene_host() override;

protected:
    void on_ready() override;

private:
    void store_layer(eng::ObjectId& slot, eng::Node* layer, bool world_layer);
    eng::Node* take_layer(eng::ObjectId& slot);
    void switch_to(const char* path);

    const eng::Os* _os = nullptr;
    bool _load_from_save = false;
    bool _game_scene_loaded = false;
    double _playfield_x = PLAYFIELD_LEFT_X;
    eng::ObjectId _prewarmed_fx_layer;
    eng::ObjectId _prewarmed_world_vfx_layer;
    eng::ObjectId _board_background;
    CollectionOpener _collection_opener;
};

}  // namespace game
