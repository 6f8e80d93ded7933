/*
 * Runs a round as a state machine over `_phase`, alongside the flow state kept in `GameState`. A
 * launch moves shot ready through presenting to resolving; `update` then waits until nothing is
 * pending and either refreshes the board for the next shot or finishes the round. The parts that
 * span frames are tasks, which compare their epoch with `_round_epoch` after the animations they
 * wait for. Button states are not stored here but worked out again by `refresh_controls`, so code
 * that changes the phase, a lock or the launch queue has to lead to that call.
 */
#include "game/board/turn/board_turn_cycle.h"

#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "engine/time/wait.h"
#include "game/board/aim/board_aim.h"
#include "game/board/aim/board_launch_queue.h"
#include "game/board/hud/board_hud_readout.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/round_feedback.h"
#include "game/board/hud/round_warmup.h"
#include "game/board/presentation/board_feedback_throttle.h"
#include "game/board/presentation/board_refresh_animator.h"
#include "game/board/scene/board_scene_links.h"
#include "game/board/turn/board_analytics_report.h"
#include "game/core/score_value.h"
#include "game/items/ball_item.h"
#include "game/items/run_state.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/run/test_scenario_interface.h"

namespace game {

namespace {

using FlowState = GameState::FlowState;

constexpr double SCENARIO_QUIT_DELAY = 0.5;

}  // namespace

// `_stall` is built from the dereferenced feedback and board pointers, so both must be set in
// `parts`.
BoardTurnCycle::BoardTurnCycle(const BoardSceneLinks& links, const Parts& parts)
    : _links(links), _parts(parts), _stall(links, *parts.feedback, *parts.board) {
    _parts.launches->on_drop_all_tick([this] { _on_drop_all_tick(); });
    _parts.feedback->score_progressed.connect([this] { _stall.reset(); });
    // The read-out's refresh drives the buttons and never the reverse: `refresh_controls` must not
    // call `update_hud`, or the two would call each other without end.
    _parts.hud->refreshed.connect([this] { refresh_controls(); });
}

void BoardTurnCycle::set_scripted_run(bool auto_fire, bool quit_after_round) {
    _auto_fire_enabled = auto_fire;
    _quit_after_round = quit_after_round;
}

// ---- the round --------------------------------------------------------------------------

void BoardTurnCycle::begin_round() {
    // Raised before the stage check, so tasks of the previous round go stale even when no new
    // round starts.
    ++_round_epoch;
    if (!_parts.owner->is_in_stage()) {
        eng::Log::warning("BoardScene", "begin_round outside the screen tree; nothing started");
        return;
    }
    _parts.owner->start_task(_begin_round_task(_round_epoch));
}

// Prepares state, runtimes and launch queue before its only wait, the entry animation, and opens
// the board for shots after it. Without a game state it ends at once and the phase stays as it
// was.
eng::Task BoardTurnCycle::_begin_round_task(int64_t epoch) {
    GameState* state = _links.state();
    if (state == nullptr) {
        co_return;
    }
    state->enter_board_first_shot_ready();
    _phase = BoardTurnPhase::ROUND_ENTRY;
    // A bucket refresh that still counted as busy would bar every drop and keep shots from
    // settling.
    _parts.animator->reset_bucket_refresh();
    state->prepare_round();
    // Practice rounds are not written to the player's save.
    if (_round_mode != RoundMode::PRACTICE) {
        state->trigger_autosave(RunSaveService::SavePoint::BOARD_READY);
    }
    _end_round_triggered = false;
    _reset_early_finish_state();
    _stall.reset();
    BoardRoundPort* port = _links.port();
    if (port != nullptr) {
        port->reset_round_runtime();
    }
    _parts.retry->hide();
    if (port != nullptr) {
        port->setup_pegs();
        port->setup_buckets();
        port->rebuild_rule_registry();
        // Announced last, so that whatever answers the round start finds the pegs, buckets and
        // rules of this round in place.
        port->notify_round_start();
    }
    _parts.launches->sync_from_equipped();
    // What the round shows only once balls are in play is made over the entry's frames.
    RoundWarmup::start(*_parts.owner, *state);
    stop_drop_all();
    _parts.bottom->set_drop_enabled(false);
    _parts.objectives->hide();
    update_hud();
    co_await _parts.animator->play_board_entry();
    // If `begin_round` ran again during the entry, the epoch went from, say, 4 to 5; the task
    // holding 4 stops here and leaves shot ready to the newer one.
    if (epoch != _round_epoch) {
        co_return;
    }
    RoundWarmup::finish(*_parts.owner);
    // The flow state may have moved on during the animation; the board is opened only if it still
    // waits for its first shot.
    if (state->flow_state() == FlowState::BOARD_READY) {
        _enter_shot_ready();
        refresh_controls();
        update_hud();
        _parts.objectives->play_intro_drop(true);
    }
    if (_auto_fire_enabled) {
        // Does nothing when `_enter_shot_ready` has already started the drop-all, or when no drop
        // is allowed yet.
        start_auto_drop_all();
    }
}

// Shows the board as it stands before its entry, without starting a task, preparing the round or
// announcing it. The phase stays at round entry, so no ball can be dropped until `begin_round` or
// another method makes the board ready.
void BoardTurnCycle::prepare_board_entry_preview() {
    _phase = BoardTurnPhase::ROUND_ENTRY;
    _reset_early_finish_state();
    if (BoardRoundPort* port = _links.port()) {
        port->setup_pegs();
        port->setup_buckets();
    }
    _parts.retry->hide();
    _parts.bottom->set_drop_enabled(false);
    _parts.objectives->hide();
    update_hud();
    _parts.animator->set_board_entry_pending_visuals();
}

// Makes the board ready at once, with no entry animation, round-start action or runtime reset. The
// epoch stays the same, so a between-shots refresh under way is not cancelled by it; that task
// finds the phase changed and leaves it alone.
void BoardTurnCycle::restart_round_ready_after_external_state_change() {
    GameState* state = _links.state();
    _reset_early_finish_state();
    _parts.launches->sync_from_equipped();
    if (BoardRoundPort* port = _links.port()) {
        port->setup_pegs();
        port->setup_buckets();
        port->rebuild_rule_registry();
    }
    if (state != nullptr) {
        state->enter_board_first_shot_ready();
    }
    // Set directly instead of through `_enter_shot_ready`, which would also stop a drop-all and
    // could start auto-fire.
    _phase = BoardTurnPhase::SHOT_READY;
    _end_round_triggered = false;
    update_hud();
    refresh_controls();
}

// Rebuilds what depends on the loadout: the queue, the pegs and the rules. The buckets and the
// early-finish state are left as they are.
void BoardTurnCycle::ready_after_edit() {
    _parts.launches->sync_from_equipped();
    if (BoardRoundPort* port = _links.port()) {
        port->setup_pegs();
        port->rebuild_rule_registry();
    }
    if (GameState* state = _links.state()) {
        state->enter_board_first_shot_ready();
        // An edited loadout may hold new items: theirs are made over the frames before the drop.
        RoundWarmup::start(*_parts.owner, *state);
    }
    _enter_shot_ready();
    update_hud();
    refresh_controls();
}

// The common way into shot ready. A flow state still resolving moves on to the next shot; one
// waiting for its first shot refills the queue, but only if it is empty, so a queue already synced
// is kept.
void BoardTurnCycle::_enter_shot_ready() {
    _phase = BoardTurnPhase::SHOT_READY;
    if (GameState* state = _links.state()) {
        if (state->flow_state() == FlowState::RESOLVING) {
            state->enter_board_next_shot_ready();
        } else if (state->flow_state() == FlowState::BOARD_READY && _parts.launches->empty()) {
            _parts.launches->sync_from_equipped();
        }
    }
    stop_drop_all();
    refresh_controls();
    update_hud();
    // Entering shot ready stops drop-all, so an auto-firing scenario would otherwise launch only
    // the round's first ball and then wait forever; it starts again for every later shot.
    if (_auto_fire_enabled && _phase == BoardTurnPhase::SHOT_READY && !_parts.launches->empty() &&
        _links.state() != nullptr && _links.state()->flow_state() == FlowState::BOARD_SHOT_READY) {
        start_auto_drop_all();
    }
}

void BoardTurnCycle::update(double delta) {
    if (_phase == BoardTurnPhase::SHOT_RESOLVING) {
        _stall.update(delta, _parts.launches->size());
        // The phase is read again because the stall update may have led to a change; a shot that
        // is no longer resolving must not be settled.
        if (_phase == BoardTurnPhase::SHOT_RESOLVING && _is_current_shot_settled()) {
            _settle_current_shot();
        }
    }
}

// ---- settling, refresh and round finishing ----------------------------------------------------

bool BoardTurnCycle::_is_current_shot_settled() const {
    if (BoardRoundPort* port = _links.port()) {
        if (port->active_ball_count() > 0 || port->has_pending_actions() ||
            port->has_pending_world_mutations() || port->has_pending_delayed_ball_spawns()) {
            return false;
        }
    }
    return !_parts.animator->is_bucket_refresh_busy();
}

// Picks what follows a finished shot. An early finish comes first, since it ends the round even
// with balls left in the queue; next an empty queue ends it; otherwise the board is refreshed for
// the next ball.
void BoardTurnCycle::_settle_current_shot() {
    if (BoardRoundPort* port = _links.port()) {
        port->flush_shot_score_attribution();
        port->end_shot_budget();
    }
    if (_early_finish_requested) {
        _finish_early_round();
        return;
    }
    if (_parts.launches->empty()) {
        _begin_round_finishing();
        return;
    }
    _phase = BoardTurnPhase::BUCKET_REFRESH;
    refresh_controls();
    _parts.animator->hold_between_shots();
    _parts.owner->start_task(_refresh_board_between_shots(_round_epoch));
}

// Swaps the pegs while they are out of view, between the exit and the entry animation, then
// replaces the bucket cards. The epoch is checked after each wait, so a stale task never sets up
// pegs on a newer round's board.
eng::Task BoardTurnCycle::_refresh_board_between_shots(int64_t epoch) {
    co_await _parts.animator->play_peg_refresh_exit();
    if (epoch != _round_epoch) {
        co_return;
    }
    if (BoardRoundPort* port = _links.port()) {
        port->setup_pegs();
    }
    // Has to follow `setup_pegs`, so that the aim works with the new pegs and not those just
    // replaced.
    _parts.aim->refresh_peg_obstacles();
    co_await _parts.animator->play_peg_refresh_entry();
    if (epoch != _round_epoch) {
        co_return;
    }
    co_await _parts.animator->play_bucket_card_replacement();
    if (epoch != _round_epoch) {
        co_return;
    }
    _parts.animator->release_between_shots();
    // The phase differs here if the board was made ready another way during the animations;
    // entering shot ready again would then disturb it.
    if (_phase == BoardTurnPhase::BUCKET_REFRESH) {
        // A hold completed during the refresh only sets the flag, and this is where it takes
        // effect.
        if (_early_finish_requested) {
            _finish_early_round();
        } else {
            _enter_shot_ready();
        }
    }
}

void BoardTurnCycle::_begin_round_finishing() {
    // Lets the round end once only: a second call would start another finish task and repeat its
    // rewards. The flag is cleared when a round begins or is made ready again.
    if (_end_round_triggered) {
        return;
    }
    _phase = BoardTurnPhase::ROUND_FINISHING;
    _end_round_triggered = true;
    stop_drop_all();
    if (_parts.owner->is_in_stage()) {
        _parts.owner->start_task(_finish_round_task(_round_epoch));
    }
}

void BoardTurnCycle::_finish_early_round() {
    if (BoardRoundPort* port = _links.port()) {
        // The queue still holds the balls that were never launched, so they are recorded before
        // the finish starts.
        port->record_unlaunched_balls(_parts.launches->pending());
    }
    _begin_round_finishing();
}

// Ends the round in one of four ways, tested in this order: scripted quit, practice, failure,
// clear. The round-over action and the best score come before the choice, so they apply to all
// four, while the relics' action is left out of a scripted quit.
eng::Task BoardTurnCycle::_finish_round_task(int64_t epoch) {
    GameState* state = _links.state();
    if (state == nullptr) {
        co_return;
    }
    const std::vector<std::string> unlaunched =
        _early_finish_requested ? _parts.launches->pending() : std::vector<std::string>{};
    BoardRoundPort* port = _links.port();
    if (port != nullptr) {
        port->notify_round_over(unlaunched);
    }
    state->update_best_score_from_current_score();
    if (_quit_after_round) {
        co_await eng::Wait::seconds(SCENARIO_QUIT_DELAY);
        _links.log_event("scenario_done", {});
        quit_requested.emit();
        co_return;
    }
    if (_round_mode == RoundMode::PRACTICE) {
        if (port != nullptr) {
            port->notify_round_over_relics();
        }
        practice_shot_finished.emit();
        co_return;
    }
    RunState* run = state->run_state.get();
    // A missing run counts as a score of 0.
    const double score = run != nullptr ? ScoreValue::finite(run->score) : 0.0;
    GameEventBus* bus = _links.bus();
    // Reaching the target exactly is a clear: with a target of 500, 499 fails and 500 passes.
    if (score < state->target_score) {
        if (port != nullptr) {
            port->notify_round_over_relics();
        }
        state->set_flow_state(FlowState::FAILED);
        // A scripted run never saved, so the autosave on disk is the player's own: keep it.
        if (state->save_service != nullptr && !TestScenarioInterface::is_scenario_active()) {
            state->save_service->delete_save();
        }
        _parts.bottom->set_drop_enabled(false);
        _parts.retry->show_failure(score, state->target_score, state->can_retry_current_round());
        update_hud();
        if (bus != nullptr) {
            bus->round_failed.emit();
        }
        co_return;
    }
    state->set_flow_state(FlowState::CLEARING);
    _parts.bottom->set_drop_enabled(false);
    if (port != nullptr) {
        port->notify_round_over_relics();
    }
    // Granted before the clear sequence, so the HUD shows the new cash while it plays, and a round
    // replaced during the sequence has already been paid.
    state->grant_round_clear_cash();
    update_hud();
    co_await _parts.round_feedback->show_round_clear_sequence();
    if (epoch != _round_epoch) {
        co_return;
    }
    if (run != nullptr) {
        // Reported before `advance_round`, while the state still stands at the round just cleared.
        _parts.analytics->report_round_cleared(*run);
    }
    state->advance_round();
    if (bus != nullptr) {
        bus->round_cleared.emit();
    }
}

// Only passes the request on through the bus; the checks are repeated here so that a late press
// outside the failed state has no effect.
void BoardTurnCycle::on_retry_requested() {
    GameState* state = _links.state();
    if (state == nullptr || state->flow_state() != FlowState::FAILED || !state->can_retry_current_round()) {
        return;
    }
    if (GameEventBus* bus = _links.bus()) {
        bus->round_retry_requested.emit();
    }
}

void BoardTurnCycle::on_restart_requested() {
    GameState* state = _links.state();
    if (state == nullptr || state->flow_state() != FlowState::FAILED) {
        return;
    }
    new_run_requested.emit();
}

// ---- launching ---------------------------------------------------------------------------------

bool BoardTurnCycle::can_player_drop() const {
    if (_external_drop_lock || _early_finish_requested || _early_finish_hold_active ||
        _parts.launches->empty()) {
        return false;
    }
    if (_links.port() != nullptr && _links.active_ball_count() > 0) {
        return false;
    }
    if (_phase != BoardTurnPhase::SHOT_READY || _parts.animator->is_bucket_refresh_busy()) {
        return false;
    }
    const GameState* state = _links.state();
    return state != nullptr && state->is_board_shot_ready();
}

// Refused during a drop-all, which would otherwise compete for the same front ball.
void BoardTurnCycle::launch_aimed_ball() {
    if (_parts.launches->is_drop_all_running() || !can_player_drop()) {
        return;
    }
    if (GameEventBus* bus = _links.bus()) {
        bus->drop_all_requested.emit();
    }
    _drop_next_pending_ball(_parts.aim->velocity());
}

void BoardTurnCycle::start_auto_drop_all() {
    if (!_parts.owner->is_in_stage() || _parts.launches->is_drop_all_running() || !can_player_drop()) {
        return;
    }
    if (GameEventBus* bus = _links.bus()) {
        bus->drop_all_requested.emit();
    }
    // Set before the controls refresh, which then shows the drop button as disabled.
    _parts.launches->set_drop_all_running(true);
    refresh_controls();
    _drop_next_pending_ball({});
    _parts.launches->schedule_drop_all_ticks();
}

void BoardTurnCycle::_on_drop_all_tick() {
    // A tick that comes while a shot is in play is skipped and the drop-all goes on. With no ball
    // in play and the drop still barred, as during the bucket refresh, the code below ends it.
    if (_phase == BoardTurnPhase::SHOT_PRESENTING ||
        (_links.port() != nullptr && _links.active_ball_count() > 0)) {
        return;
    }
    if (!can_player_drop()) {
        stop_drop_all();
        return;
    }
    _drop_next_pending_ball({});
}

void BoardTurnCycle::stop_drop_all() {
    _parts.launches->stop_drop_all();
    refresh_controls();
}

// Takes the front ball from the queue and sends it through presenting to resolving. A front entry
// that yields no ball is discarded without a launch, so the phase does not change and the next
// call tries the following one.
void BoardTurnCycle::_drop_next_pending_ball(eng::Vector2 velocity) {
    GameState* state = _links.state();
    if (_parts.launches->empty() || state == nullptr || state->database == nullptr) {
        return;
    }
    std::shared_ptr<BallItem> ball = _parts.launches->front_ball();
    if (ball == nullptr) {
        _parts.launches->discard_front();
        refresh_controls();
        return;
    }
    _parts.launches->announce_front();
    const int64_t launches = _parts.launches->take_front_for_launch();
    // `take_front_for_launch` returns the round's launch count, so this runs for the first ball
    // only; later refreshes keep the mode on but pass false as the second argument.
    if (launches == 1 && _round_mode == RoundMode::NORMAL) {
        _parts.bottom->set_early_finish_mode(true, true);
    }
    state->enter_board_resolving();
    _phase = BoardTurnPhase::SHOT_PRESENTING;
    _parts.objectives->set_expanded(false);
    // Both sources end up in canvas coordinates: the fallback is converted from board coordinates,
    // while the port's point below already is one.
    eng::Vector2 spawn = _links.board_to_canvas(_links.fallback_launch_point());
    BoardRoundPort* port = _links.port();
    if (port != nullptr) {
        // The front ball has already been taken, so a queue of three reports 2 here.
        port->set_player_drop_pending_count_after_drop(_parts.launches->size());
        spawn = port->get_board_launch_point();
        const eng::Dictionary feedback = port->prepare_pre_drop_feedback(ball, spawn);
        // The dictionary may be empty, so the type is tested before the value is read; a missing
        // position falls back to the spawn point.
        if (feedback.get("has_feedback").is_bool() && feedback.get("has_feedback").as_bool()) {
            eng::Dictionary parameters;
            parameters.set("multiplier", feedback.get("multiplier"));
            const eng::Variant at = feedback.get("canvas_position");
            if (GameEventBus* bus = _links.bus()) {
                bus->emit_vfx("coin.flip", at.type() == eng::Variant::Type::VECTOR2 ? at.as_vector2() : spawn,
                              parameters);
            }
        }
    }
    if (!_parts.owner->is_in_stage()) {
        return;
    }
    _phase = BoardTurnPhase::SHOT_RESOLVING;
    if (port != nullptr) {
        // The result is not needed: if no body was free, no ball is active, and `update` settles
        // the shot as soon as nothing else is pending.
        port->drop_ball(ball, spawn, true, velocity);
    }
    _stall.reset();
    if (_parts.launches->empty()) {
        stop_drop_all();
    } else {
        refresh_controls();
    }
    update_hud();
}

bool BoardTurnCycle::can_edit_loadout_before_launch() const {
    const GameState* state = _links.state();
    return _phase == BoardTurnPhase::SHOT_READY && state != nullptr &&
           state->can_edit_loadout_before_launch();
}

void BoardTurnCycle::set_external_drop_lock(bool active) {
    _external_drop_lock = active;
    refresh_controls();
}

void BoardTurnCycle::set_external_bag_lock(bool active) {
    _external_bag_lock = active;
    refresh_controls();
}

// ---- early finish ----------------------------------------------------------------------------------

bool BoardTurnCycle::can_request_early_finish() const {
    const GameState* state = _links.state();
    if (state == nullptr || state->run_state == nullptr) {
        return false;
    }
    if (_round_mode != RoundMode::NORMAL || _early_finish_requested || _end_round_triggered ||
        _parts.launches->launches() < 1) {
        return false;
    }
    if (ScoreValue::finite(state->run_state->score) < state->target_score) {
        return false;
    }
    return _phase == BoardTurnPhase::SHOT_READY || _phase == BoardTurnPhase::SHOT_PRESENTING ||
           _phase == BoardTurnPhase::SHOT_RESOLVING || _phase == BoardTurnPhase::BUCKET_REFRESH;
}

void BoardTurnCycle::_reset_early_finish_state() {
    // Back to zero launches, without which `refresh_controls` would turn the early-finish mode on
    // again.
    _parts.launches->reset_launches();
    _early_finish_requested = false;
    _early_finish_hold_active = false;
    _parts.launches->forget_hold_pause();
    _parts.bottom->set_early_finish_mode(false, false);
    _parts.bottom->set_early_finish_waiting(false);
}

void BoardTurnCycle::on_early_finish_hold_started() {
    if (!can_request_early_finish()) {
        return;
    }
    _early_finish_hold_active = true;
    // The active hold makes `can_player_drop` false, so a tick during it would end the drop-all;
    // pausing the ticks lets a cancelled hold carry on.
    _parts.launches->pause_ticks_for_hold();
    refresh_controls();
}

void BoardTurnCycle::on_early_finish_hold_cancelled() {
    // Cleared before the ticks resume, so the next one finds the drop allowed again.
    _early_finish_hold_active = false;
    _parts.launches->resume_ticks_after_hold();
    refresh_controls();
}

void BoardTurnCycle::on_early_finish_hold_completed() {
    _early_finish_hold_active = false;
    // Tested again, because the round may have ended or changed phase while the button was held.
    if (!can_request_early_finish()) {
        _parts.bottom->set_early_finish_waiting(false);
        refresh_controls();
        return;
    }
    _early_finish_requested = true;
    // The drop-all ends here for good, so the pause must not be resumed later.
    _parts.launches->forget_hold_pause();
    stop_drop_all();
    _parts.bottom->set_early_finish_waiting(true);
    _parts.feedback->emit_haptic_feedback(35.0);
    // Only at shot ready is nothing under way. In the other phases the flag waits for
    // `_settle_current_shot` or the end of the board refresh, so a ball in play still scores.
    if (_phase == BoardTurnPhase::SHOT_READY) {
        _finish_early_round();
    }
}

// ---- the HUD and the buttons ---------------------------------------------------------------------

void BoardTurnCycle::update_hud() {
    // The buttons follow from the numbers: they refresh on the read-out's `refreshed`.
    _parts.hud->refresh();
}

// Works out every button from the current state, so it can be called at any time and repeated
// without harm, apart from the coachmark, which it may show once.
void BoardTurnCycle::refresh_controls() {
    _parts.bottom->set_drop_enabled(can_player_drop() && !_parts.launches->is_drop_all_running());
    _parts.bottom->set_bag_enabled(can_edit_loadout_before_launch() && !_external_bag_lock);
    _parts.bottom->set_early_finish_mode(_round_mode == RoundMode::NORMAL && _parts.launches->launches() > 0,
                                         false);
    _parts.bottom->set_early_finish_available(can_request_early_finish());
    _maybe_show_early_finish_coachmark();
}

// Shown at the first shot-ready moment when the round could end early with balls still to launch;
// scripted runs skip it and leave the flag unset.
void BoardTurnCycle::_maybe_show_early_finish_coachmark() {
    if (_has_seen_early_finish || _auto_fire_enabled || _quit_after_round || !can_request_early_finish() ||
        _phase != BoardTurnPhase::SHOT_READY || _parts.launches->empty()) {
        return;
    }
    // Set before the signal and the coachmark, so a controls refresh caused by either cannot show
    // it twice.
    _has_seen_early_finish = true;
    early_finish_hint_seen.emit();
    _parts.bottom->show_early_finish_coachmark();
}

}  // namespace game
