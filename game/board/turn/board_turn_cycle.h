#pragma once

#include <cstdint>

#include "engine/core/signal.h"
#include "engine/time/task.h"
#include "game/board/turn/board_turn_phase.h"
#include "game/board/turn/shot_stall_watch.h"

namespace eng {
class Node;
}  // namespace eng

namespace game {

class BoardAim;
class BoardAnalyticsReport;
class BoardFeedbackThrottle;
class BoardHudReadout;
class BoardLaunchQueue;
class BoardRefreshAnimator;
class BoardSceneLinks;
class BottomActions;
class ObjectivesPanel;
class RetryOverlay;
class RoundFeedback;

/// The play screen's turn cycle, one round shot by shot: the entry, shot ready, the launch,
/// resolving (with the no-score stall watch), the settle, the refresh between shots and the round's
/// end (cleared, failed, practice or a scripted quit); the early finish once the target is met;
/// and the state of the bottom bar's buttons that follows from all of it.
///
/// Owned by `BoardScene`, which gives it the other parts it drives and passes the frames of a
/// resolving shot on. Its tasks run on the scene node `owner` and end with it; each round has an
/// epoch, so a task of an earlier round stops at its next wait.
class BoardTurnCycle {
public:
    /// The parts and nodes the cycle drives; all belong to the scene and outlive the cycle.
    struct Parts {
        eng::Node* owner = nullptr;
        eng::Node* board = nullptr;
        BoardLaunchQueue* launches = nullptr;
        BoardAim* aim = nullptr;
        BoardRefreshAnimator* animator = nullptr;
        BoardFeedbackThrottle* feedback = nullptr;
        BoardHudReadout* hud = nullptr;
        const BoardAnalyticsReport* analytics = nullptr;
        BottomActions* bottom = nullptr;
        RetryOverlay* retry = nullptr;
        ObjectivesPanel* objectives = nullptr;
        RoundFeedback* round_feedback = nullptr;
    };

    BoardTurnCycle(const BoardSceneLinks& links, const Parts& parts);

    // ---- the round ----------------------------------------------------------------------
    /// Starts the round; the entry animation and the move to shot ready follow over frames.
    void begin_round();
    void prepare_board_entry_preview();
    void restart_round_ready_after_external_state_change();
    /// The loadout editor closed: the board is set up for the new loadout and ready again.
    void ready_after_edit();
    /// One frame: a resolving shot counts its stall and settles once nothing is pending.
    void update(double delta);

    BoardTurnPhase phase() const { return _phase; }
    RoundMode round_mode() const { return _round_mode; }
    void set_round_mode(RoundMode value) { _round_mode = value; }
    /// A scripted run fires by itself and/or quits after the round.
    void set_scripted_run(bool auto_fire, bool quit_after_round);
    const ShotStallWatch& stall_watch() const { return _stall; }

    // ---- launching ----------------------------------------------------------------------
    bool can_player_drop() const;
    /// Launches the front ball along the aim.
    void launch_aimed_ball();
    void start_auto_drop_all();
    void stop_drop_all();
    bool can_edit_loadout_before_launch() const;
    /// The tutorial's locks on the drop and the bag buttons.
    void set_external_drop_lock(bool active);
    void set_external_bag_lock(bool active);
    bool is_external_drop_locked() const { return _external_drop_lock; }

    // ---- early finish and the failure overlay --------------------------------------------
    bool can_request_early_finish() const;
    bool is_early_finish_requested() const { return _early_finish_requested; }
    /// The early-finish coachmark was already shown on this install (the settings flag).
    void set_early_finish_hint_seen(bool seen) { _has_seen_early_finish = seen; }
    void on_early_finish_hold_started();
    void on_early_finish_hold_cancelled();
    void on_early_finish_hold_completed();
    void on_retry_requested();
    void on_restart_requested();

    // ---- the HUD ------------------------------------------------------------------------
    /// Refreshes the read-outs now (and, with a run, the buttons); the read-outs also refresh
    /// by themselves on the board's requests, and the buttons follow each time.
    void update_hud();
    /// The drop, bag and early-finish buttons as the turn allows them.
    void refresh_controls();

    eng::Signal<> practice_shot_finished;
    eng::Signal<> new_run_requested;
    eng::Signal<> quit_requested;
    eng::Signal<> early_finish_hint_seen;

private:
    eng::Task _begin_round_task(int64_t epoch);
    eng::Task _refresh_board_between_shots(int64_t epoch);
    eng::Task _finish_round_task(int64_t epoch);
    void _enter_shot_ready();
    void _drop_next_pending_ball(eng::Vector2 velocity);
    void _on_drop_all_tick();
    void _maybe_show_early_finish_coachmark();
    void _settle_current_shot();
    bool _is_current_shot_settled() const;
    void _begin_round_finishing();
    void _finish_early_round();
    void _reset_early_finish_state();

    const BoardSceneLinks& _links;
    Parts _parts;
    ShotStallWatch _stall;
    BoardTurnPhase _phase = BoardTurnPhase::ROUND_ENTRY;
    RoundMode _round_mode = RoundMode::NORMAL;
    int64_t _round_epoch = 0;
    bool _end_round_triggered = false;
    bool _early_finish_requested = false;
    bool _early_finish_hold_active = false;
    bool _external_drop_lock = false;
    bool _external_bag_lock = false;
    bool _auto_fire_enabled = false;
    bool _quit_after_round = false;
    bool _has_seen_early_finish = false;
};

}  // namespace game
