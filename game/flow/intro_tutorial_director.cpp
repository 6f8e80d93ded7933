/*
 * Drives the pending tutorial phases through coroutines and signal callbacks that hand over to one
 * another. The practice path opens a board, waits until it can be shot on and starts a controller;
 * the board's finished-shot signal then moves that same board on to the bag edit, which the other
 * path reaches directly. Both end in one completion step that announces the end and frees the
 * director. Board and controller are held as ids and looked up again after a wait or in a
 * callback, because either may have been freed by then.
 */
#include "game/flow/intro_tutorial_director.h"

#include <utility>

#include "engine/core/deferred_calls.h"
#include "engine/core/log.h"
#include "engine/time/wait.h"
#include "game/board/board_scene.h"
#include "game/board/turn/board_turn_phase.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/flow/main_scene_router.h"
#include "game/run/game_context.h"
#include "game/run/game_state.h"

namespace game {

IntroTutorialDirector::IntroTutorialDirector() : eng::Node(NODE_NAME) {}

void IntroTutorialDirector::bind(std::shared_ptr<GameContext> context, MainSceneRouter* router) {
    _context = std::move(context);
    _router = router;
}

BoardScene* IntroTutorialDirector::board_scene() const {
    return eng::object_cast<BoardScene>(_board_id);
}

IntroTutorialController* IntroTutorialDirector::controller() const {
    return eng::object_cast<IntroTutorialController>(_controller_id);
}

void IntroTutorialDirector::start() {
    if (_context == nullptr || _context->state == nullptr) {
        complete();
        return;
    }
    // With the aim flag unset this gives AIM_DROP, whose path runs on into the bag edit by itself.
    // With aim seen and bag edit unseen it gives BAG_EDIT, so a player who left between the two
    // gets just the second half. The false marks a new game; true would give NONE.
    switch (IntroTutorialGate::pending_phase(_context, false)) {
        case IntroTutorialGate::Phase::NONE:
            tutorial_completed.emit();
            break;
        case IntroTutorialGate::Phase::AIM_DROP:
            start_task(run_practice_phase());
            break;
        case IntroTutorialGate::Phase::BAG_EDIT:
            start_task(run_bag_phase_alone());
            break;
    }
}

BoardScene* IntroTutorialDirector::open_board() {
    eng::Node* scene = _router != nullptr ? _router->show_board(_context) : nullptr;
    auto* board = dynamic_cast<BoardScene*>(scene);
    if (board == nullptr) {
        // Nothing to teach on: the run goes on without the tutorial rather than waiting for ever.
        eng::Log::error("IntroTutorialDirector", "no play screen could be opened; skipping the tutorial");
        return nullptr;
    }
    _board_id = board->id();
    return board;
}

eng::Task IntroTutorialDirector::wait_for_round_ready(BoardScene* board) {
    const eng::ObjectId board_id = board->id();
    // Holds the id, not the pointer, since the check is repeated while the screen may be freed. A
    // vanished screen counts as ready, which ends the wait early instead of using up the 30
    // seconds, so callers must look the board up again before going on.
    auto round_ready = [board_id] {
        const auto* screen = eng::object_cast<BoardScene>(board_id);
        return screen == nullptr || screen->turn_phase() == BoardTurnPhase::SHOT_READY;
    };
    co_await eng::Wait::until(round_ready, ROUND_READY_TIMEOUT);
}

eng::Task IntroTutorialDirector::run_practice_phase() {
    // Comes before the board is opened, because the router binds the context to the screen while
    // opening it.
    _context->state->prepare_practice_loadout(TUTORIAL_BALL_COUNT);
    BoardScene* board = open_board();
    if (board == nullptr) {
        complete();
        co_return;
    }
    // Mode and connection are set before the round begins, so that it starts as a practice round
    // and its finished shot cannot be missed.
    board->set_round_mode(RoundMode::PRACTICE);
    board->practice_shot_finished().connect(
        id(), [this] { on_practice_shot_finished(); }, eng::ConnectFlags::ONE_SHOT);
    board->begin_round();
    eng::Task round_ready = wait_for_round_ready(board);
    co_await round_ready;
    if (board_scene() == nullptr) {
        co_return;
    }
    start_controller(IntroTutorialGate::Phase::AIM_DROP);
}

void IntroTutorialDirector::on_practice_shot_finished() {
    BoardScene* board = board_scene();
    if (board == nullptr) {
        return;
    }
    // The balls come back and the mode changes before the restart, so that the restarted round
    // already sees both. The controller follows last, on the same board.
    _context->state->restore_loadout_after_practice(REFILL_RNG_KEY);
    board->set_round_mode(RoundMode::NORMAL);
    board->restart_round_ready_after_external_state_change();
    start_controller(IntroTutorialGate::Phase::BAG_EDIT);
}

eng::Task IntroTutorialDirector::run_bag_phase_alone() {
    // Makes the same two loadout calls as the practice path, with the same key but no shot between
    // them, so the bag edit starts from a run prepared in the same way.
    _context->state->prepare_practice_loadout(TUTORIAL_BALL_COUNT);
    _context->state->restore_loadout_after_practice(REFILL_RNG_KEY);
    BoardScene* board = open_board();
    if (board == nullptr) {
        complete();
        co_return;
    }
    board->begin_round();
    eng::Task round_ready = wait_for_round_ready(board);
    co_await round_ready;
    if (board_scene() == nullptr) {
        co_return;
    }
    start_controller(IntroTutorialGate::Phase::BAG_EDIT);
}

void IntroTutorialDirector::start_controller(IntroTutorialGate::Phase phase) {
    // The old controller is released through a deferred call, as this can run inside a signal that
    // it may still be handling. Its id is captured here because _controller_id names the new
    // controller by the time the call runs.
    if (IntroTutorialController* previous = controller()) {
        const eng::ObjectId previous_id = previous->id();
        eng::DeferredCalls::push([previous_id] {
            if (auto* old = eng::object_cast<IntroTutorialController>(previous_id)) {
                old->free_later();
            }
        });
    }
    auto* made = make_child<IntroTutorialController>();
    _controller_id = made->id();
    made->bind(_context, board_scene());
    // Connected before start, so that an early finish is still heard. The practice phase needs no
    // such link: its end arrives through the board's own signal.
    if (phase == IntroTutorialGate::Phase::BAG_EDIT) {
        made->bag_edit_finished.connect(
            id(), [this] { on_bag_edit_finished(); }, eng::ConnectFlags::ONE_SHOT);
    }
    made->start(phase);
}

void IntroTutorialDirector::on_bag_edit_finished() {
    if (BoardScene* board = board_scene()) {
        board->set_round_mode(RoundMode::NORMAL);
    }
    complete();
}

void IntroTutorialDirector::complete() {
    // The practice shot and the bag edit played on this round before the player began it: the
    // snapshot they took holds the practice ball and the loadout before the edit. The run flow
    // begins the round now, and its retry must bring back what the player begins it with.
    if (_context != nullptr && _context->state != nullptr) {
        _context->state->discard_round_retry_snapshot();
    }
    // Emitted after the snapshot is dropped, since a listener may begin the real round during this
    // call.
    tutorial_completed.emit();
    const eng::ObjectId self = id();
    eng::DeferredCalls::push([self] {
        if (auto* director = eng::object_cast<IntroTutorialDirector>(self)) {
            director->free_later();
        }
    });
}

}  // namespace game
