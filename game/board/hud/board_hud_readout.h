#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "game/items/item.h"

namespace game {

class BoardLaunchQueue;
class BoardSceneLinks;
class ObjectivesPanel;
class Scoreboard;
struct BoardEvents;

/// Writes the round's numbers into the play screen's read-outs: score, best, stage and round and
/// the ball row on the scoreboard, the score against the target and the breakdown on the
/// objectives card. Remembers the ball row it last showed so an unchanged loadout is not rebuilt.
///
/// It follows the board's `hud_update` requests itself and answers them at most once a rendered
/// frame; while a shot resolves, at most once every `RESOLVING_UPDATE_INTERVAL`, since a busy
/// shot asks for many more refreshes than a player can read.
///
/// Owned by `BoardScene`, which calls `update` once per rendered frame; the scoreboard and the
/// card are nodes of the scene's tree, the launch queue a part of the scene.
class BoardHudReadout {
public:
    static constexpr double RESOLVING_UPDATE_INTERVAL = 0.05;

    BoardHudReadout(const BoardSceneLinks& links, const BoardLaunchQueue& launches, Scoreboard& scoreboard,
                    ObjectivesPanel& objectives);

    /// Follows `events.hud_update` until this read-out or the stream is gone; the stream is not
    /// owned. A later call follows the new stream instead.
    void listen(BoardEvents& events);
    /// Asks for a refresh at the next rendered frame. `animate_score` is not kept: the
    /// scoreboard shows a new score at once.
    void request_update(bool animate_score = false);
    /// One rendered frame: answers a pending request, unless a shot resolves and the interval
    /// since the last refresh has not passed.
    void update(double delta);
    /// Shows the run's current numbers now, with the launch queue's balls still to launch, which
    /// answers any pending request; false (and nothing shown) without a run.
    bool refresh();
    /// Refreshes so far, shown or not.
    int64_t update_count() const { return _updates; }

    /// The read-outs show the run's numbers again; whatever follows from them (the buttons) may
    /// be refreshed.
    eng::Signal<> refreshed;

private:
    bool _show(int64_t pending_balls);

    const BoardSceneLinks& _links;
    const BoardLaunchQueue& _launches;
    Scoreboard& _scoreboard;
    ObjectivesPanel& _objectives;
    eng::ScopedConnection _events_connection;
    std::vector<std::string> _ball_ids;
    std::vector<ItemRef> _ball_items;
    int64_t _used_balls = -1;
    bool _update_pending = false;
    double _pending_elapsed = 0.0;
    int64_t _updates = 0;
};

}  // namespace game
