#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace eng {
class Node;
}  // namespace eng

namespace game {

class BoardFeedbackThrottle;
class BoardSceneLinks;

/// The no-score stall watch of a resolving shot: balls that bounce for 6 s without scoring start
/// a 3-2-1 countdown over the board, after which they are returned so the shot can settle. Any
/// score resets it, and so does a board with no ball in play.
///
/// Owned by `BoardScene`'s turn cycle, which feeds it the frames of a resolving shot; the
/// countdown numbers go out through the feedback throttle and the test log records its start
/// and its end.
class ShotStallWatch {
public:
    static constexpr double NO_SCORE_STALL_SECONDS = 6.0;
    static constexpr int STALL_COUNTDOWN_SECONDS = 3;
    static const eng::Color STALL_COUNTDOWN_COLOR;

    ShotStallWatch(const BoardSceneLinks& links, BoardFeedbackThrottle& feedback, const eng::Node& board);

    void reset();
    /// One frame of a resolving shot with `pending_balls` still to launch.
    void update(double delta, int64_t pending_balls);

    bool is_counting_down() const { return _countdown_active; }
    /// Seconds without a score before the countdown starts.
    double stalled_seconds() const { return _stall_timer; }

private:
    void _start_countdown(int64_t pending_balls);
    void _show_countdown_tick();
    void _complete(int64_t pending_balls);
    eng::Vector2 _countdown_position() const;

    const BoardSceneLinks& _links;
    BoardFeedbackThrottle& _feedback;
    const eng::Node& _board;
    double _stall_timer = 0.0;
    bool _countdown_active = false;
    double _countdown_remaining = 0.0;
    int _countdown_last_second = 0;
};

}  // namespace game
