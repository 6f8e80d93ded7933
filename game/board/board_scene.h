#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "game/board/scene/board_scene_links.h"
#include "game/board/turn/board_round_port.h"
#include "game/board/turn/board_turn_phase.h"
#include "game/items/item.h"

namespace eng {
class Layer;
class Label;
class Widget;
}  // namespace eng

namespace game {

class AimGuide;
class BoardAim;
class BoardAnalyticsReport;
class BoardDebugDump;
class BoardFeedbackRelay;
class BoardFeedbackThrottle;
class BoardHudReadout;
class BoardLaunchQueue;
class BoardOverlays;
class BoardRefreshAnimator;
class BoardPreferences;
class BoardSceneHost;
class BoardTurnCycle;
class BottomActions;
struct BoardEvents;
class ConfettiBurst;
class GameContext;
class GameplayController;
class ObjectivesPanel;
class RetryOverlay;
class RoundFeedback;
class Scoreboard;
class ShotCountdownOverlay;
class StageCompleteTracker;
class TestLogger;
class WorldVfxLayer;

/// The play screen: one instance plays one round, shot by shot. It builds the board's nodes and
/// the HUD, owns the parts that do the work and wires them to each other and to the HUD's buttons:
/// the turn cycle (`BoardTurnCycle`: phases, settling, the stall countdown, the early finish),
/// the aim (`BoardAim`) and the launch queue (`BoardLaunchQueue`), the feedback throttle and its
/// relay to the bus (`BoardFeedbackThrottle`, `BoardFeedbackRelay`), the HUD read-outs
/// (`BoardHudReadout`; it and the throttle follow the board's event stream themselves), the entry and refresh
/// motions (`BoardRefreshAnimator`), the editor and pause menu (`BoardOverlays`), the run-state dump
/// (`BoardDebugDump`) and the analytics report
/// (`BoardAnalyticsReport`). The parts share the run context and the round port through
/// `BoardSceneLinks`.
///
/// Registered as "scenes/game/board/board_scene". The run flow gives it its `BoardSceneHost`,
/// binds the run context and calls `begin_round`; the screen owns its `BoardRoundPort` (the
/// gameplay runtimes), its parts, timers, tweens and overlays; the context belongs to the in-run
/// root and outlives the screen.
/// Node paths: "Board/{PegsContainer,BallsContainer,WorldVfxLayer,BallReturnArea,
/// BucketsContainer,SlotRimBar,DropArea,AimGuide,BallPool}", "UI/{Scoreboard,RetryOverlay,
/// ClearOverlay/ClearLabel,RoundFeedbackController,BottomActions,ObjectivesPanel,
/// SettingsMenuPopup,SettingsPanel,CollectionPanel}", "ShotCountdownCanvas/ShotCountdownOverlay".
class BoardScene : public eng::Node {
public:
    static constexpr double DESIGN_WIDTH = BoardSceneLinks::DESIGN_WIDTH;
    static constexpr double DESIGN_HEIGHT = BoardSceneLinks::DESIGN_HEIGHT;

    BoardScene();
    ~BoardScene() override;

    // ---- binding and the round ----------------------------------------------------------
    /// The flow above the board (safe area, warmed effect layer, overlay binding); not owned,
    /// null (the default) works without. Set before the screen enters the tree.
    void set_host(BoardSceneHost* host);
    /// Stores the run context; wires once when the screen has already entered.
    void bind(std::shared_ptr<GameContext> context);
    /// The gameplay runtimes the turn logic drives; null plays with none (nothing pending).
    void set_round_port(std::unique_ptr<BoardRoundPort> port);
    BoardRoundPort* round_port() const;
    /// The board of this screen once wired with the real runtimes; null otherwise.
    GameplayController* gameplay() const { return _gameplay; }
    /// The scripted run's test log; not owned.
    void set_test_logger(TestLogger* logger);
    /// A scripted scenario asks for automatic firing and/or to quit after the round.
    void set_scripted_run(bool auto_fire, bool quit_after_round);
    /// Starts the round; the entry animation and the move to shot ready follow over frames.
    void begin_round();
    /// The hidden preview behind the starting roll: everything set up, the board's sections
    /// transparent until `begin_round` plays the entry.
    void prepare_board_entry_preview();
    ObjectivesPanel* get_objectives_panel() const { return _objectives; }
    void set_round_mode(RoundMode value);
    /// Makes the round ready again after an outside change of the loadout (the tutorial).
    void restart_round_ready_after_external_state_change();
    BoardTurnPhase turn_phase() const;

    // ---- launching ----------------------------------------------------------------------
    bool can_player_drop() const;
    /// The drop button's press: launches the front ball along the aim.
    void launch_aimed_ball();
    /// Scripted runs: launches every ball in turn, one per tick of 0.45 s once the board allows.
    void start_auto_drop_all();
    void stop_drop_all();
    bool is_drop_all_running() const;
    /// The equipped balls still to launch this round, front first.
    const std::vector<std::string>& pending_balls() const;
    bool can_request_early_finish() const;
    bool is_early_finish_requested() const;
    /// The no-score stall watch of the resolving shot.
    bool is_stall_countdown_active() const;
    double no_score_stall_seconds() const;

    // ---- presentation, HUD and haptics ----------------------------------------------------
    void queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit = false);
    void queue_feedback_text(const std::string& text, eng::Vector2 canvas_position,
                             eng::Color color = eng::Color(1.0, 1.0, 1.0, 1.0));
    void request_hud_update(bool animate_score = false);
    int64_t hud_update_count() const;
    /// A bucket's card changed during a shot; animated in request order, each bucket once.
    void queue_bucket_card_refresh(eng::Node* bucket);
    bool is_bucket_card_refresh_busy() const;
    /// The board's sound requests, thinned by the monotonic clock (seconds).
    void on_board_peg_impacted_audio(double now_seconds);
    void on_board_bucket_landed_audio(double now_seconds);

    // ---- aiming ---------------------------------------------------------------------------
    /// Aims at a point in board coordinates (a press or drag while the aim is live).
    void update_aim_from_pointer(eng::Vector2 board_point);
    eng::Vector2 current_aim_velocity() const;
    double aim_angle() const;
    void set_aim_angle(double radians);
    /// The aim follows the pointer and shows its preview (the drop is allowed, no editor open).
    bool is_aim_live() const;
    ItemRef next_ball_item() const;

    // ---- input, dump, settings and tutorial hooks ------------------------------------------
    /// Writes the dump now; returns its path (empty without a context or on failure).
    std::string dump_debug_run_state();
    void apply_settings(const eng::Dictionary& settings);
    /// Where the player's preferences are kept; not owned, null (the default) plays with every
    /// feedback on. Set before the screen binds; it is read at bind and on its `settings_changed`.
    void set_preferences(BoardPreferences* preferences);
    /// The early-finish coachmark was already shown on this install (the settings flag).
    void set_early_finish_hint_seen(bool seen);
    void set_external_drop_lock(bool active);
    void set_external_bag_lock(bool active);
    eng::Vector2 get_bag_button_center() const;
    eng::Vector2 get_drop_button_center() const;
    std::array<eng::Vector2, 2> get_aim_hint_points() const;
    void pulse_bag_button();
    /// The bag button: opens the loadout editor over the board before the round's first launch.
    void on_edit_requested();
    /// The editor's done button (the bus's `edit_done_requested`): the board is made ready again.
    void on_edit_overlay_done();
    /// The open edit overlay, or null.
    eng::Node* get_current_edit_scene() const;
    /// The settings button: pauses the whole tree and asks for the pause menu.
    void on_settings_requested();
    /// The pause menu (or a panel opened from it) closed: the remembered pause state returns.
    void close_pause_menu();
    eng::Layer* get_ui_overlay_layer() const { return _ui; }

    // ---- early finish and the failure overlay ----------------------------------------------
    void on_early_finish_hold_started();
    void on_early_finish_hold_cancelled();
    void on_early_finish_hold_completed();
    void on_retry_requested();
    void on_restart_requested();

    // ---- nodes ------------------------------------------------------------------------------
    GameContext* context() const;
    /// The bound run context, for what the screen's panels show; null before `bind`.
    std::shared_ptr<GameContext> shared_context() const;
    AimGuide* aim_guide() const { return _aim_guide; }
    BottomActions* bottom_actions() const { return _bottom; }
    Scoreboard* scoreboard() const { return _scoreboard; }
    RetryOverlay* retry_overlay() const { return _retry; }
    ShotCountdownOverlay* shot_countdown() const { return _countdown; }
    RoundFeedback* round_feedback() const { return _round_feedback; }
    /// The confetti of the round-clear sequence ("UI/ConfettiLayer").
    ConfettiBurst* confetti() const;
    eng::Node* board() const { return _board; }
    /// The board's effect layer: the scene's own, or the home screen's prewarmed one once adopted.
    WorldVfxLayer* world_vfx_layer() const;

    // ---- what the screen tells its owner ----------------------------------------------------
    // Each is the signal of the part where it happens (the turn cycle, the overlays), so a
    // listener here hears it first-hand.
    /// A practice round ended (the intro tutorial listens once).
    eng::Signal<>& practice_shot_finished();
    /// A restart from the failure overlay: the run flow starts a new run.
    eng::Signal<>& new_run_requested();
    /// A scripted run finished its round ("scenario_done" was logged): the app quits.
    eng::Signal<>& quit_requested();
    /// The early-finish coachmark was shown; the preferences have already recorded the flag.
    eng::Signal<>& early_finish_hint_seen();
    /// The tree was paused for the pause menu; its owner shows it (it processes while paused).
    eng::Signal<>& pause_menu_requested();
    /// Receives the stage-complete report of each cleared round (the app's analytics service).
    /// Not owned; null (the default) reports nothing.
    void set_analytics(StageCompleteTracker* tracker);

    // ---- node callbacks -----------------------------------------------------------------
    void update(double delta) override;
    void physics_update(double delta) override;
    void input(const eng::InputEvent& event) override;
    void unhandled_input(const eng::InputEvent& event) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void _build_tree();
    void _build_parts();
    void _adopt_prewarmed_world_vfx_layer();
    static void _configure_touch_scroll_containers(eng::Node& root);
    void _bind_context();
    /// Applies the saved preferences and the early-finish flag, and follows later changes.
    void _apply_preferences();
    /// The HUD and the feedback gate follow the board's event stream; the screen itself takes
    /// the bucket cards' refreshes, which wait out the round's entry.
    void _listen_to_board_events(BoardEvents& events);
    void _layout();
    /// The display's safe area in canvas units (the whole visible rectangle without a host).
    eng::Rect _get_safe_area_rect() const;

    BoardSceneHost* _host = nullptr;
    BoardPreferences* _preferences = nullptr;
    eng::ScopedConnection _preferences_connection;
    /// The controller inside the real port; null when a test gave its own port.
    GameplayController* _gameplay = nullptr;
    bool _context_bound = false;
    eng::ObjectId _world_vfx;
    eng::ScopedConnection _size_connection;
    /// The scoreboard's and the clear label's places as the scene sets them, before any layout.
    eng::Vector2 _scoreboard_home;
    eng::Vector2 _clear_label_home;

    eng::Node* _board = nullptr;
    eng::Node* _pegs = nullptr;
    eng::Node* _balls = nullptr;
    eng::Node* _buckets = nullptr;
    eng::Node* _slot_rim = nullptr;
    eng::Node* _drop_area = nullptr;
    AimGuide* _aim_guide = nullptr;
    eng::Layer* _ui = nullptr;
    Scoreboard* _scoreboard = nullptr;
    RetryOverlay* _retry = nullptr;
    eng::Node* _confetti = nullptr;
    eng::Widget* _clear_overlay = nullptr;
    eng::Label* _clear_label = nullptr;
    RoundFeedback* _round_feedback = nullptr;
    BottomActions* _bottom = nullptr;
    ObjectivesPanel* _objectives = nullptr;
    ShotCountdownOverlay* _countdown = nullptr;

    // The parts, made once the nodes exist; the links first, since every part reads them.
    std::unique_ptr<BoardSceneLinks> _links;
    std::unique_ptr<BoardFeedbackThrottle> _feedback;
    std::unique_ptr<BoardFeedbackRelay> _relay;
    std::unique_ptr<BoardHudReadout> _hud;
    std::unique_ptr<BoardAim> _aim;
    std::unique_ptr<BoardLaunchQueue> _launches;
    std::unique_ptr<BoardRefreshAnimator> _animator;
    std::unique_ptr<BoardAnalyticsReport> _analytics;
    std::unique_ptr<BoardOverlays> _overlays;
    std::unique_ptr<BoardDebugDump> _debug_dump;
    std::unique_ptr<BoardTurnCycle> _turn;
};

}  // namespace game
