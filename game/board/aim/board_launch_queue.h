#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/items/item.h"

namespace eng {
class Node;
class Timer;
}  // namespace eng

namespace game {

class BallItem;
class BoardSceneLinks;

/// The round's launch queue on the play screen: the equipped balls still to launch, front first,
/// the "launch ready" announcement made once per front ball, the count of the player's launches
/// this round, and drop-all (scripted runs launch every ball in turn, one per tick).
///
/// Owned by `BoardScene`; the turn cycle takes balls from the front and decides, on each tick,
/// whether drop-all launches (`on_drop_all_tick`). The tick timer is a child of the scene node
/// `owner`.
class BoardLaunchQueue {
public:
    static constexpr double DROP_ALL_INTERVAL = 0.45;

    BoardLaunchQueue(const BoardSceneLinks& links, eng::Node& owner);

    /// Once the screen is in the tree: the tick timer.
    void prepare();
    /// The screen left the tree: drop-all stops.
    void on_exit();

    /// The queue becomes the equipped balls, and no front ball counts as announced.
    void sync_from_equipped();
    const std::vector<std::string>& pending() const { return _pending; }
    bool empty() const { return _pending.empty(); }
    int64_t size() const { return static_cast<int64_t>(_pending.size()); }
    /// The front ball's item, or null.
    ItemRef next_ball() const;
    std::shared_ptr<BallItem> front_ball() const;
    /// Drops the front id (a ball the database no longer knows).
    void discard_front();
    /// Announces the front ball to the runtimes ("player_launch_ready"), once per ball.
    void announce_front();
    /// The front ball leaves for the board: counts one launch, returns the new count.
    int64_t take_front_for_launch();
    int64_t launches() const { return _launches; }
    void reset_launches() { _launches = 0; }

    bool is_drop_all_running() const { return _drop_all_running; }
    void set_drop_all_running(bool running) { _drop_all_running = running; }
    /// Starts the ticks while drop-all runs with balls left (once the timer is in the tree).
    void schedule_drop_all_ticks();
    /// Stops the ticks and drop-all.
    void stop_drop_all();
    /// An early-finish hold pauses running ticks; its cancel starts them again.
    void pause_ticks_for_hold();
    void resume_ticks_after_hold();
    void forget_hold_pause() { _hold_paused_ticks = false; }

    /// Called on each drop-all tick, straight from the timer; set once.
    void on_drop_all_tick(std::function<void()> handler);

private:
    bool _ensure_timer_ready();

    const BoardSceneLinks& _links;
    eng::Node& _owner;
    eng::Timer* _timer = nullptr;
    std::function<void()> _tick_handler;
    std::vector<std::string> _pending;
    std::string _announced_ball_id;
    int64_t _launches = 0;
    bool _drop_all_running = false;
    bool _hold_paused_ticks = false;
};

}  // namespace game
