#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/time/task.h"
#include "engine/ui/widget.h"
#include "game/screens/prewarm_stage.h"

namespace eng {
class Button;
class ImageView;
class Label;
class Panel;
}  // namespace eng

namespace game {

class BallItem;
class GameContext;
class HomeBallDemo;
class ItemVisual;
class HomeScreenNavigator;
class CollectionPanel;
class SettingsPanel;
class TicketCard;

/// The home screen (scenes/main/main): the first screen of the application and where Home in
/// the pause menu returns to. It applies the saved language, lays itself out in the safe area,
/// shows Start, Continue (only with an autosave), Collection and Settings on a ticket card over
/// the falling-ball demo, and right after its first frame prewarms the game's content in stages
/// behind a progress bar: the item manifest, the scenes, the game screen, the random pools,
/// every item definition and, once per version and build, every effect, drawn off screen. Start
/// and Continue wait for the prewarm, then hand over to the navigator.
///
/// `Board` carries its own physics world (a PhysicsHost) holding the home board's pegs and the
/// demo's real balls. The effects stage builds a throwaway run's play screen, launches up to
/// eight balls on it and frees it again, all under `PrewarmRenderLayer` out of sight (its
/// screen-space layers are moved off screen too).
///
/// A new home screen is made at every visit; it owns its nodes. The navigator is not owned and
/// must outlive it (null: the buttons that need it do nothing).
class MainMenu : public eng::Widget {
public:
    static constexpr const char* SCENE_PATH = "scenes/main/main";
    static constexpr double DESIGN_WIDTH = 720.0;
    static constexpr double DESIGN_HEIGHT = 1280.0;
    static constexpr double PLAYFIELD_LEFT_X = 64.0;
    static constexpr double START_DISABLED_ALPHA = 0.5;
    static constexpr double BUTTON_PRESS_SCALE = 0.96;
    static constexpr double BUTTON_PRESS_DURATION = 0.08;
    static constexpr double EXIT_ANIM_BREATH = 0.28;
    static constexpr double BUTTON_TOP_Y = 268.0;
    static constexpr double BUTTON_HEIGHT = 88.0;
    static constexpr double BUTTON_GAP = 16.0;
    static constexpr double HOME_ACTIONS_GAP = 16.0;
    static constexpr double HOME_ACTIONS_HEIGHT = 64.0;
    static constexpr double CARD_BOTTOM_PAD = 80.0;
    static constexpr double CARD_WIDTH = 600.0;
    /// The card's vertical anchor: its centre sits at this share of the screen's height.
    static constexpr double CARD_ANCHOR_Y = 0.57;
    static constexpr int BOARD_PREWARM_BALL_TEXTURE_LIMIT = 8;
    static constexpr int BOARD_RENDER_PREWARM_UNITS = 4;
    static constexpr int FX_LAYER_PREWARM_UNITS = 7;
    static constexpr int VFX_TEMPLATE_PREWARM_UNITS = 1;
    static constexpr int WORLD_VFX_PREWARM_UNITS = 7;
    static constexpr int VFX_PREWARM_UNITS = BOARD_RENDER_PREWARM_UNITS + FX_LAYER_PREWARM_UNITS +
                                             VFX_TEMPLATE_PREWARM_UNITS + WORLD_VFX_PREWARM_UNITS;
    static constexpr double VFX_PREWARM_PLAYBACK_SPEED = 4.0;
    static constexpr double VFX_PREWARM_OFFSCREEN_X = 4096.0;
    /// Definitions load at least three to a frame, and go on within a frame while it has spent
    /// less than the budget on them: a frame that yields after three quick loads only waits.
    static constexpr int ITEM_LOADS_PER_FRAME = 3;
    static constexpr int64_t ITEM_LOAD_FRAME_BUDGET_USEC = 4000;

    static constexpr const char* VFX_PREWARM_ENABLED_SETTING = "brimwold/vfx_prewarm_enabled";
    static constexpr const char* VERSION_SETTING = "application/config/version";
    static constexpr const char* BUILD_CACHE_KEY_SETTING = "brimwold/build_cache_key";
    static constexpr const char* BOARD_SCENE_PATH = "scenes/game/board/board_scene";
    static constexpr const char* START_ROLL_SCENE_PATH = "scenes/game/overlays/start_ball_roll_overlay";

    static const std::vector<std::string>& supported_locales();
    /// "<version>:<build cache key>" from the project settings.
    static std::string current_cache_key();
    /// Whether the effects stage is due: the setting allows it and the settings file does not
    /// load or holds another cache key.
    static bool is_vfx_prewarm_needed();

    explicit MainMenu(HomeScreenNavigator* navigator = nullptr);

    // ---- state, for the flow and for tests ------------------------------------------------
    PrewarmStage get_prewarm_stage() const { return _stage; }
    /// Every stage entered so far, in order.
    const std::vector<PrewarmStage>& get_stages_run() const { return _stages_run; }
    bool is_prewarm_ready() const { return _stage == PrewarmStage::READY; }
    bool is_vfx_stage_planned() const { return _vfx_needed; }
    int64_t get_prewarm_units_done() const { return _units_done; }
    int64_t get_prewarm_units_total() const { return _units_total; }
    /// The bar's share, 0..1.
    double get_prewarm_ratio() const;
    /// (120 + 220 × ratio, 0): the riding ball rolls faster as the bar fills.
    eng::Vector2 get_prewarm_ball_spin() const;
    bool is_leaving() const { return _leaving; }
    /// Balls the effects stage has launched on its hidden play screen so far.
    int get_prewarm_balls_launched() const { return _prewarm_balls_launched; }

    /// The effects stage's balls: the run's equipped balls, then ball definitions (copies) in
    /// manifest order, each catalogue id once, 8 at most.
    static std::vector<std::shared_ptr<BallItem>> prewarm_ball_items(
        const std::shared_ptr<GameContext>& context);

    /// Adds one unit, never beyond the total, and moves the bar.
    void report_prewarm_progress();
    /// Places the board and the playfield line for the safe area.
    void layout_screen();
    /// Places Continue, Start and the actions row and sizes the card (with or without a save).
    void layout_card_for_continue();

    void press_start();
    void press_continue();
    void press_collection();
    void press_settings();

    HomeBallDemo* ball_demo() const { return _ball_demo; }
    TicketCard* card() const { return _card; }
    eng::Button* start_button() const { return _start; }
    eng::Button* continue_button() const { return _continue; }
    eng::Button* collection_button() const { return _collection; }
    eng::Button* settings_button() const { return _settings; }
    /// The ball that rides the progress bar: the standard ball, rolling.
    ItemVisual* prewarm_bar_ball() const { return _bar_ball; }
    eng::Widget* prewarm_layer() const { return _prewarm_layer; }
    eng::Node* prewarm_render_layer() const { return _prewarm_render_layer; }
    SettingsPanel* settings_panel() const { return _settings_panel; }
    CollectionPanel* collection_panel() const { return _collection_panel; }
    eng::Node* board() const { return _board; }

    eng::Signal<PrewarmStage> prewarm_stage_changed;

    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    void build();
    void apply_saved_locale();
    void refresh_texts();
    void set_run_buttons_enabled(bool enabled);
    void enter_stage(PrewarmStage stage);
    void update_prewarm_bar();
    eng::Task run_prewarm();
    eng::Task run_vfx_prewarm();
    eng::Task run_board_render_prewarm();
    void park_preview_offscreen(eng::Node& preview);
    int launch_prewarm_balls(eng::ObjectId preview_id, const std::shared_ptr<GameContext>& context);
    void return_prewarm_balls(eng::ObjectId preview_id);
    eng::Task leave(bool from_save);

    HomeScreenNavigator* _navigator = nullptr;
    eng::Node* _board = nullptr;
    HomeBallDemo* _ball_demo = nullptr;
    eng::Node* _prewarm_render_layer = nullptr;
    TicketCard* _card = nullptr;
    eng::Label* _logo = nullptr;
    eng::Label* _tagline = nullptr;
    eng::Button* _start = nullptr;
    eng::Label* _start_text = nullptr;
    eng::Button* _continue = nullptr;
    eng::Label* _continue_text = nullptr;
    eng::Widget* _home_actions = nullptr;
    eng::Button* _collection = nullptr;
    eng::Button* _settings = nullptr;
    eng::Widget* _prewarm_layer = nullptr;
    eng::Widget* _track = nullptr;
    eng::Panel* _fill = nullptr;
    ItemVisual* _bar_ball = nullptr;
    eng::Label* _loading_text = nullptr;
    SettingsPanel* _settings_panel = nullptr;
    CollectionPanel* _collection_panel = nullptr;
    std::shared_ptr<GameContext> _collection_context;
    bool _collection_from_save = false;

    PrewarmStage _stage = PrewarmStage::IDLE;
    std::vector<PrewarmStage> _stages_run;
    bool _vfx_needed = false;
    bool _leaving = false;
    int64_t _units_done = 0;
    int64_t _units_total = 1;
    int _prewarm_balls_launched = 0;
};

}  // namespace game
