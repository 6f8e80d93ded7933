#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "game/board/presentation/presentation_queue.h"
#include "game/items/item.h"

namespace eng {
class Stage;
}  // namespace eng

namespace game {

class BoardSceneLinks;
struct BoardEvents;
class PresentationSink;
class ShotBudget;

/// The play screen's feedback gate: batches each frame's texts and shakes into one presentation
/// flush, sums score haptics over a short window, thins the board's sounds by the clock, and
/// applies the player's feedback settings to all of it. It takes what the board shows and sounds
/// from the board's event stream (`listen`); the play screen's own turn logic calls it directly.
///
/// Owned by `BoardScene`, which calls `flush` once per rendered frame.
class BoardFeedbackThrottle {
public:
    static constexpr double PEG_AUDIO_MIN_INTERVAL = 0.045;
    static constexpr double BUCKET_AUDIO_MIN_INTERVAL = 0.09;
    static constexpr double HAPTIC_FEEDBACK_INTERVAL = 0.035;

    explicit BoardFeedbackThrottle(const BoardSceneLinks& links);

    /// Takes the texts, shakes, haptics, item flights and sounds of `events` until this gate or
    /// the stream is gone; the stream is not owned. A later call follows the new stream instead.
    void listen(BoardEvents& events);

    /// Reads "screen_shake", "vibration" and "sfx_volume" (missing keys mean on) and tells the bus
    /// whether screens may shake.
    void apply_settings(const eng::Dictionary& settings);
    void set_shot_budget(ShotBudget* budget) { _presentation.set_shot_budget(budget); }

    void queue_money_text(double amount, eng::Vector2 canvas_position);
    /// A non-zero amount is progress (`score_progressed`); a positive one adds to the haptic sum.
    void queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit);
    void queue_score_expression(const eng::Dictionary& payload);
    void queue_feedback_text(const std::string& text, eng::Vector2 canvas_position, eng::Color color);
    void queue_item_fly_to_bag(const ItemRef& item, eng::Vector2 canvas_position);
    void queue_screen_shake(double amplitude, double duration);
    void on_peg_impact();
    /// One haptic pulse now, unless vibration is off.
    void emit_haptic_feedback(double score_amount);
    void queue_haptic_feedback(double score_amount);
    /// The board's sound requests, thinned by the monotonic clock (seconds).
    void on_board_peg_impacted_audio(double now_seconds);
    void on_board_bucket_landed_audio(double now_seconds);

    /// One rendered frame: flushes the queue into `sink`, and the summed haptics once their
    /// window passed.
    void flush(double delta, const eng::Stage* stage, PresentationSink& sink);

    PresentationQueue& presentation_queue() { return _presentation; }

    /// A score that counts as progress for the stall watch.
    eng::Signal<> score_progressed;

private:
    void _flush_haptic_feedback();

    const BoardSceneLinks& _links;
    PresentationQueue _presentation;
    bool _screen_shake_on = true;
    bool _haptics_on = true;
    bool _board_audio_on = true;
    double _pending_haptic_score = 0.0;
    double _haptic_elapsed = 0.0;
    std::vector<eng::ScopedConnection> _event_connections;
    double _last_peg_audio_time = -100.0;
    double _last_bucket_audio_time = -100.0;
};

}  // namespace game
