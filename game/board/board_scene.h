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
#include "engine/time/task.h"
#include "game/board/presentation/presentation_queue.h"
#include "game/board/presentation/presentation_sink.h"
#include "game/board/turn/board_round_port.h"
#include "game/board/turn/board_turn_phase.h"
#include "game/items/item.h"

namespace eng {
class AnalyticsSdk;
class Layer;
class Timer;
class Tween;
class Label;
class Widget;
}  // namespace eng

namespace game {

class AimGuide;
class BottomActions;
class ConfettiBurst;
class GameContext;
class GameplayController;
class GameState;
class ObjectivesPanel;
class RetryOverlay;
class RoundFeedback;
class Scoreboard;
class ShotCountdownOverlay;
class TestLogger;
class WorldVfxLayer;

/// The play screen: one instance plays one round, shot by shot. It holds the board's nodes and
/// the round's read-outs, runs the turn cycle (entry, shot ready, launch, resolving, settle,
/// refresh between shots, round finishing), batches each frame's feedback into bus requests,
/// throttles HUD updates and haptics, drives the aim and its preview, and writes the run-state
/// dump on F9 or a request file.
///
/// Registered as "scenes/game/board/board_scene". The run-flow controller binds the run context
/// and calls `begin_round`; the screen owns its `BoardRoundPort` (the gameplay runtimes), its
/// timers, tweens and overlays; the context belongs to the in-run root and outlives the screen.
/// Node paths: "Board/{PegsContainer,BallsContainer,WorldVfxLayer,BallReturnArea,
/// BucketsContainer,SlotRimBar,DropArea,AimGuide,BallPool}", "UI/{Scoreboard,RetryOverlay,
/// ClearOverlay/ClearLabel,RoundFeedbackController,BottomActions,ObjectivesPanel,
/// SettingsMenuPopup,SettingsPanel,CollectionPanel}", "ShotCountdownCanvas/ShotCountdownOverlay".
class BoardScene : public eng::Node, public PresentationSink {
public:
    static constexpr double DESIGN_WIDTH = 720.0;
    static constexpr double DESIGN_HEIGHT = 1280.0;
    static constexpr double PEG_AUDIO_MIN_INTERVAL = 0.045;
    static constexpr double BUCKET_AUDIO_MIN_INTERVAL = 0.09;
    static constexpr double RESOLVING_HUD_UPDATE_INTERVAL = 0.05;
    static constexpr double HAPTIC_FEEDBACK_INTERVAL = 0.035;
    static constexpr double DROP_ALL_INTERVAL = 0.45;
    static constexpr double AIM_LAUNCH_SPEED = 760.0;
    static constexpr double AIM_MAX_ANGLE = 85.0 * 3.14159265358979323846 / 180.0;
    static constexpr double AIM_PREVIEW_GRAVITY = 3000.0 * 0.8;
    static constexpr double AIM_BOUND_LEFT = 84.0;
    static constexpr double AIM_BOUND_RIGHT = 636.0;
    static constexpr double AIM_PEG_BODY_RADIUS = 15.3;
    static constexpr double NO_SCORE_STALL_SECONDS = 6.0;
    static constexpr int STALL_COUNTDOWN_SECONDS = 3;
    static constexpr double DEBUG_DUMP_POLL_SECONDS = 0.5;
    static constexpr double AIM_HINT_HALF_WIDTH = 90.0;
    static constexpr double AIM_HINT_Y_OFFSET = 96.0;
    static constexpr int EDIT_OVERLAY_Z_INDEX = 80;
    static constexpr const char* EDIT_SCENE = "scenes/game/shop/edit_scene";
    static const eng::Color STALL_COUNTDOWN_COLOR;

    BoardScene();
    ~BoardScene() override;

    // ---- binding and the round ----------------------------------------------------------
    /// Stores the run context; wires once when the screen has already entered.
    void bind(std::shared_ptr<GameContext> context);
    /// The gameplay runtimes the turn logic drives; null plays with none (nothing pending).
    void set_round_port(std::unique_ptr<BoardRoundPort> port);
    BoardRoundPort* round_port() const { return _port.get(); }
    /// The board of this screen once wired with the real runtimes; null otherwise.
    GameplayController* gameplay() const { return _gameplay; }
    void set_test_logger(TestLogger* logger) { _test_logger = logger; }
    /// Starts the round; the entry animation and the move to shot ready follow over frames.
    void begin_round();
    /// The hidden preview behind the starting roll: everything set up, the board's sections
    /// transparent until `begin_round` plays the entry.
    void prepare_board_entry_preview();
    ObjectivesPanel* get_objectives_panel() const { return _objectives; }
    void set_round_mode(RoundMode value) { round_mode = value; }
    /// Makes the round ready again after an outside change of the loadout (the tutorial).
    void restart_round_ready_after_external_state_change();

    // ---- launching ----------------------------------------------------------------------
    bool can_player_drop() const;
    /// The drop button's press: launches the front ball along the aim.
    void launch_aimed_ball();
    /// Scripted runs: launches every ball in turn, one per tick of 0.45 s once the board allows.
    void start_auto_drop_all();
    void stop_drop_all();
    bool can_request_early_finish() const;

    // ---- presentation, HUD and haptics ----------------------------------------------------
    void queue_money_text(double amount, eng::Vector2 canvas_position);
    void queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit = false);
    void queue_score_expression(const eng::Dictionary& payload);
    void queue_feedback_text(const std::string& text, eng::Vector2 canvas_position,
                             eng::Color color = eng::Color(1.0, 1.0, 1.0, 1.0));
    void queue_item_fly_to_bag(const ItemRef& item, eng::Vector2 canvas_position);
    void queue_screen_shake(double amplitude = 0.0, double duration = 0.0);
    void on_peg_impact();
    void emit_haptic_feedback(double score_amount);
    void queue_haptic_feedback(double score_amount);
    void request_hud_update(bool animate_score = false);
    void update_hud(bool animate_score = false);
    /// A bucket's card changed during a shot; animated in request order, each bucket once.
    void queue_bucket_card_refresh(eng::Node* bucket);
    bool is_bucket_card_refresh_busy() const;
    /// Relayed sound requests, thinned by the monotonic clock (seconds).
    void on_board_peg_impacted_audio(double now_seconds);
    void on_board_bucket_landed_audio(double now_seconds);
    PresentationQueue& presentation_queue() { return _presentation; }
    int64_t hud_update_count() const { return _hud_updates; }

    // ---- aiming ---------------------------------------------------------------------------
    /// Aims at a point in board coordinates (a press or drag while the aim is live).
    void update_aim_from_pointer(eng::Vector2 board_point);
    eng::Vector2 current_aim_velocity() const;
    ItemRef next_ball_item() const;
    void refresh_aim_peg_obstacles();

    // ---- input, dump, settings and tutorial hooks ------------------------------------------
    /// Writes the dump now; returns its path (empty without a context or on failure).
    std::string dump_debug_run_state();
    void apply_settings(const eng::Dictionary& settings);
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

    // ---- state read by the screen's other parts and by tests --------------------------------
    BoardTurnPhase board_turn_phase = BoardTurnPhase::ROUND_ENTRY;
    RoundMode round_mode = RoundMode::NORMAL;
    bool context_bound = false;
    bool end_round_triggered = false;
    std::vector<std::string> pending_ball_queue;
    std::string launch_ready_notified_ball_id;
    int64_t player_ball_launches_this_round = 0;
    bool drop_all_running = false;
    bool external_drop_lock = false;
    bool external_bag_lock = false;
    bool early_finish_requested = false;
    bool early_finish_hold_active = false;
    bool early_finish_hold_paused_auto_drop = false;
    double no_score_stall_timer = 0.0;
    bool stall_countdown_active = false;
    double stall_countdown_remaining = 0.0;
    int stall_countdown_last_second = 0;
    double aim_angle = 0.0;
    bool aim_dragging = false;
    bool aim_guide_active = false;
    bool bucket_card_refresh_running = false;
    /// A scripted scenario asks for automatic firing / to quit after the round.
    bool auto_fire_enabled = false;
    bool quit_after_round = false;
    bool screen_shake_on = true;
    bool haptics_on = true;
    bool board_audio_on = true;
    /// The early-finish coachmark was already shown on this install (the settings flag).
    bool has_seen_early_finish = false;
    bool was_paused_before_settings = false;

    GameContext* context() const { return _context.get(); }
    GameState* game_state() const;
    AimGuide* aim_guide() const { return _aim_guide; }
    BottomActions* bottom_actions() const { return _bottom; }
    Scoreboard* scoreboard() const { return _scoreboard; }
    RetryOverlay* retry_overlay() const { return _retry; }
    ShotCountdownOverlay* shot_countdown() const { return _countdown; }
    RoundFeedback* round_feedback() const { return _round_feedback; }
    /// The confetti of the round-clear sequence ("UI/ConfettiLayer").
    ConfettiBurst* confetti() const;
    eng::Node* board() const { return _board; }

    eng::Signal<> practice_shot_finished;
    /// A restart from the failure overlay: the run flow starts a new run.
    eng::Signal<> new_run_requested;
    /// A scripted run finished its round ("scenario_done" was logged): the app quits.
    eng::Signal<> quit_requested;
    /// The early-finish coachmark was shown; the settings store records the flag.
    eng::Signal<> early_finish_hint_seen;
    /// The tree was paused for the pause menu; its owner shows it (it processes while paused).
    eng::Signal<> pause_menu_requested;
    /// The edit overlay, already bound to the run and added to the UI layer; its owner shows
    /// the tab the game state remembers.
    eng::Signal<eng::Node*> edit_overlay_opened;
    /// The analytics SDK that receives the stage-complete events of cleared rounds. Not owned;
    /// the app sets it only while analytics is switched on, so null (the default) sends nothing.
    void set_analytics(eng::AnalyticsSdk* sdk) { _analytics = sdk; }
    /// The board's effect layer: the scene's own, or the home screen's prewarmed one once adopted.
    WorldVfxLayer* world_vfx_layer() const;

    // ---- node callbacks -----------------------------------------------------------------
    void update(double delta) override;
    void physics_update(double delta) override;
    void input(const eng::InputEvent& event) override;
    void unhandled_input(const eng::InputEvent& event) override;

    // PresentationSink: the flush forwards to the bus.
    void money_text(double amount, eng::Vector2 canvas_position) override;
    void score_text(double amount, eng::Vector2 canvas_position, bool is_crit) override;
    void feedback_text(const std::string& text, eng::Vector2 canvas_position, eng::Color color) override;
    void score_expression(const eng::Dictionary& payload) override;
    void item_to_bag(const ItemRef& item, const eng::Dictionary& payload) override;
    void screen_shake(double amplitude, double duration) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void _build_tree();
    void _adopt_prewarmed_world_vfx_layer();
    static void _configure_touch_scroll_containers(eng::Node& root);
    void _bind_context();
    void _connect_gameplay_signals(GameplayController& controller);
    void _layout();
    /// The display's safe area in canvas units (the whole visible rectangle without an OS).
    eng::Rect2 _get_safe_area_rect() const;
    eng::Task _begin_round_task(int64_t epoch);
    eng::Task _play_board_entry_intro();
    eng::Task _play_peg_refresh_exit();
    eng::Task _play_peg_refresh_entry();
    /// Records the live pegs (position, scale, opaque modulate) for a refresh animation.
    void _collect_refresh_pegs();
    /// One staggered tween over the recorded pegs: in to their places, or out and faded.
    std::shared_ptr<eng::Tween> _stagger_refresh_pegs(bool entering);
    void _restore_refresh_pegs();
    eng::Task _play_bucket_card_replacement();
    eng::Task _refresh_board_between_shots(int64_t epoch);
    eng::Task _run_bucket_card_refresh_queue();
    eng::Task _finish_round_task(int64_t epoch);
    void _sync_pending_ball_queue_from_equipped();
    void _drop_next_pending_ball(eng::Vector2 velocity);
    void _notify_pending_player_launch_ready();
    void _on_drop_all_tick();
    bool _ensure_drop_all_timer_ready();
    void _refresh_drop_all_button();
    bool _can_edit_loadout_before_launch() const;
    void _maybe_show_early_finish_coachmark();
    void _enter_shot_ready();
    void _settle_current_shot();
    bool _is_current_shot_settled() const;
    void _begin_round_finishing();
    void _finish_early_round();
    void _reset_early_finish_state();
    void _update_no_score_timeout(double delta);
    void _reset_no_score_timeout();
    void _start_no_score_countdown();
    void _show_stall_countdown_tick();
    void _complete_no_score_timeout();
    eng::Vector2 _get_stall_countdown_position() const;
    void _flush_board_frame(double delta);
    void _flush_haptic_feedback();
    void _update_aim_guide();
    void _refresh_aim_guide();
    void _poll_debug_run_state_dump(double delta);
    void _set_board_entry_pending_visuals();
    std::vector<eng::Node*> _sorted_pegs(bool entry_order) const;
    std::vector<eng::Node*> _sorted_buckets() const;
    /// The drop area's centre in board coordinates, when no runtimes give the launch point.
    eng::Vector2 _fallback_launch_point() const;
    eng::Vector2 _board_to_canvas(eng::Vector2 board_point) const;
    eng::Vector2 _canvas_to_board(eng::Vector2 canvas_point) const;
    void _log_event(const std::string& kind, const eng::Dictionary& data);

    std::shared_ptr<GameContext> _context;
    std::unique_ptr<BoardRoundPort> _port;
    /// The controller inside the real port; null when a test gave its own port.
    GameplayController* _gameplay = nullptr;
    TestLogger* _test_logger = nullptr;
    eng::AnalyticsSdk* _analytics = nullptr;
    eng::ObjectId _world_vfx;
    eng::ObjectId _edit_overlay;
    eng::ScopedConnection _edit_done_connection;
    bool _pause_menu_open = false;
    eng::ScopedConnection _size_connection;
    /// The scoreboard's and the clear label's places as the scene sets them, before any layout.
    eng::Vector2 _scoreboard_home;
    eng::Vector2 _clear_label_home;
    int64_t _round_epoch = 0;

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
    eng::Timer* _drop_all_timer = nullptr;

    PresentationQueue _presentation;
    double _pending_haptic_score = 0.0;
    double _haptic_elapsed = 0.0;
    bool _hud_update_pending = false;
    bool _hud_animate_pending = false;
    double _hud_elapsed = 0.0;
    int64_t _hud_updates = 0;
    std::vector<std::string> _hud_ball_ids;
    std::vector<ItemRef> _hud_ball_items;
    int64_t _hud_used_balls = -1;
    double _debug_poll_elapsed = 0.0;
    double _last_peg_audio_time = -100.0;
    double _last_bucket_audio_time = -100.0;
    std::vector<eng::ObjectId> _bucket_card_refresh_queue;
    std::shared_ptr<eng::Tween> _board_entry_tween;
    std::shared_ptr<eng::Tween> _peg_refresh_tween;
    std::shared_ptr<eng::Tween> _bucket_card_refresh_tween;
    struct PegRecord {
        eng::ObjectId node;
        eng::Vector2 position;
        eng::Vector2 scale;
        eng::Color modulate;
    };
    std::vector<PegRecord> _refresh_pegs;
};

}  // namespace game
