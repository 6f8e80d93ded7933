/*
 * Runs in two phases: `update` first adds up frame time to the stall limit, then counts down and
 * has the balls returned. It never looks at the score itself, so the caller must call `reset`
 * whenever a ball scores. The pending-ball count only goes into the log events.
 */
#include "game/board/turn/shot_stall_watch.h"

#include <cmath>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/scene/node.h"
#include "game/board/presentation/board_feedback_throttle.h"
#include "game/board/scene/board_scene_links.h"
#include "game/itemtext/feedback_text.h"

namespace game {

const eng::Color ShotStallWatch::STALL_COUNTDOWN_COLOR(1.0, 0.9, 0.28, 1.0);

ShotStallWatch::ShotStallWatch(const BoardSceneLinks& links, BoardFeedbackThrottle& feedback,
                               const eng::Node& board)
    : _links(links), _feedback(feedback), _board(board) {}

void ShotStallWatch::reset() {
    _stall_timer = 0.0;
    _countdown_active = false;
    _countdown_remaining = 0.0;
    _countdown_last_second = 0;
}

void ShotStallWatch::update(double delta, int64_t pending_balls) {
    if (_links.port() == nullptr || _links.active_ball_count() <= 0) {
        reset();
        return;
    }
    if (_countdown_active) {
        _countdown_remaining -= delta;
        _show_countdown_tick();
        if (_countdown_remaining <= 0.0) {
            _complete(pending_balls);
        }
        return;
    }
    _stall_timer += delta;
    if (_stall_timer >= NO_SCORE_STALL_SECONDS) {
        _start_countdown(pending_balls);
    }
}

void ShotStallWatch::_start_countdown(int64_t pending_balls) {
    _countdown_active = true;
    _countdown_remaining = static_cast<double>(STALL_COUNTDOWN_SECONDS);
    // One above the first number, so the tick below sees 3 differ from 4 and shows "3" at once.
    _countdown_last_second = STALL_COUNTDOWN_SECONDS + 1;
    eng::Dictionary data;
    data.set("active_balls", _links.active_ball_count());
    data.set("pending_balls", pending_balls);
    _links.log_event("no_score_countdown_start", data);
    _show_countdown_tick();
}

void ShotStallWatch::_show_countdown_tick() {
    // Rounds up, so 2.4 s left still reads 3 and 1.95 s reads 2; each number is queued once, when
    // it changes. The tiny subtraction keeps rounding noise such as 2.0000000001 from reading as
    // 3. A long frame can skip a number, and at zero nothing is shown.
    const int second = static_cast<int>(std::ceil(_countdown_remaining - 1e-9));
    if (second >= 1 && second != _countdown_last_second) {
        _countdown_last_second = second;
        _feedback.queue_feedback_text(std::to_string(second), _countdown_position(), STALL_COUNTDOWN_COLOR);
    }
}

// Logs before the balls are returned, so "active_balls" counts those still in play. The final
// reset starts a fresh stall period.
void ShotStallWatch::_complete(int64_t pending_balls) {
    eng::Dictionary data;
    data.set("active_balls", _links.active_ball_count());
    data.set("pending_balls", pending_balls);
    _links.log_event("no_score_timeout", data);
    _feedback.queue_feedback_text(FeedbackText::text(FeedbackText::TIMEOUT), _countdown_position(),
                                  STALL_COUNTDOWN_COLOR);
    if (BoardRoundPort* port = _links.port()) {
        port->return_active_balls_for_timeout();
    }
    reset();
}

eng::Vector2 ShotStallWatch::_countdown_position() const {
    return _board.get_global_position() +
           eng::Vector2(BoardSceneLinks::DESIGN_WIDTH * 0.5, BoardSceneLinks::DESIGN_HEIGHT * 0.42);
}

}  // namespace game
