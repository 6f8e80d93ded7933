/*
 * Holds the balls still to launch as ids, which become items through the database only when asked
 * for, and runs the tick timer of drop-all. The queue is filled from the equipped balls; its front
 * is announced, then taken for launch. Ticks start only while drop-all is flagged as running,
 * balls are left and the timer is in the stage.
 */
#include "game/board/aim/board_launch_queue.h"

#include <utility>

#include "engine/scene/node.h"
#include "engine/scene/timer.h"
#include "game/board/scene/board_scene_links.h"
#include "game/items/ball_item.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"

namespace game {

BoardLaunchQueue::BoardLaunchQueue(const BoardSceneLinks& links, eng::Node& owner)
    : _links(links), _owner(owner) {}

void BoardLaunchQueue::prepare() {
    // Entering the tree again keeps the existing timer, so its handler is not connected a second
    // time.
    if (_timer == nullptr) {
        _timer = _owner.make_child<eng::Timer>("DropAllTimer");
        _timer->set_wait_time(DROP_ALL_INTERVAL);
        _timer->timeout.connect(_tick_handler);
    }
}

void BoardLaunchQueue::on_drop_all_tick(std::function<void()> handler) {
    _tick_handler = std::move(handler);
    if (_timer != nullptr) {
        _timer->timeout.connect(_tick_handler);
    }
}

void BoardLaunchQueue::on_exit() {
    if (_timer != nullptr) {
        _timer->stop();
    }
    _drop_all_running = false;
}

void BoardLaunchQueue::sync_from_equipped() {
    _pending.clear();
    _announced_ball_id.clear();
    GameState* state = _links.state();
    if (state == nullptr || state->database == nullptr) {
        return;
    }
    for (const auto& ball : state->database->get_equipped_balls()) {
        _pending.push_back(ball != nullptr ? ball->id() : std::string());
    }
}

ItemRef BoardLaunchQueue::next_ball() const {
    return front_ball();
}

std::shared_ptr<BallItem> BoardLaunchQueue::front_ball() const {
    const GameState* state = _links.state();
    if (_pending.empty() || state == nullptr || state->database == nullptr) {
        return nullptr;
    }
    return state->database->get_ball_by_id(_pending.front());
}

void BoardLaunchQueue::discard_front() {
    if (!_pending.empty()) {
        _pending.erase(_pending.begin());
    }
}

void BoardLaunchQueue::announce_front() {
    if (_pending.empty()) {
        return;
    }
    const std::string& front = _pending.front();
    if (_announced_ball_id == front) {
        return;
    }
    _announced_ball_id = front;
    GameState* state = _links.state();
    BoardRoundPort* port = _links.port();
    if (port != nullptr && state != nullptr && state->database != nullptr) {
        // The second argument counts the balls waiting behind the front one: 2 when three are
        // pending.
        port->notify_player_launch_ready(state->database->get_ball_by_id(front), size() - 1);
    }
}

int64_t BoardLaunchQueue::take_front_for_launch() {
    if (!_pending.empty()) {
        // Copied, because the erase would leave a reference to the front dangling.
        const std::string front = _pending.front();
        _pending.erase(_pending.begin());
        if (_announced_ball_id == front) {
            // Forgetting the id lets the next ball be announced even if it has the same id as the
            // one just taken.
            _announced_ball_id.clear();
        }
    }
    return ++_launches;
}

bool BoardLaunchQueue::_ensure_timer_ready() {
    if (_timer == nullptr) {
        // The timer is made only under an owner in the stage; until then callers get false and
        // start nothing.
        if (!_owner.is_in_stage()) {
            return false;
        }
        prepare();
    }
    return _timer->is_in_stage();
}

void BoardLaunchQueue::schedule_drop_all_ticks() {
    if (_drop_all_running && !_pending.empty() && _ensure_timer_ready()) {
        _timer->start(DROP_ALL_INTERVAL);
    }
}

void BoardLaunchQueue::stop_drop_all() {
    if (_timer != nullptr && _timer->is_in_stage()) {
        _timer->stop();
    }
    _drop_all_running = false;
}

void BoardLaunchQueue::pause_ticks_for_hold() {
    // Only a timer that is really running sets the flag, so cancelling a hold does not start ticks
    // that were already stopped.
    if (_drop_all_running && _timer != nullptr && !_timer->is_stopped()) {
        _timer->stop();
        _hold_paused_ticks = true;
    }
}

void BoardLaunchQueue::resume_ticks_after_hold() {
    if (_hold_paused_ticks && _drop_all_running && !_pending.empty() && _ensure_timer_ready()) {
        _timer->start(DROP_ALL_INTERVAL);
    }
    // Cleared even if nothing restarted, so one pause leads to at most one resume.
    _hold_paused_ticks = false;
}

}  // namespace game
