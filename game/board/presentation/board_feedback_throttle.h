#pragma once

#include <cstdint>
#include <string>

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
class PresentationSink;
class ShotBudget;

/// The play screen's feedback gate: batches each frame's texts and shakes into one presentation
/// flush, sums score haptics over a short window, thins the board's sounds by the clock, holds HUD
/// refreshes back while a shot resolves, and applies the player's feedback settings to all of it.
///
/// Owned by `BoardScene`, which calls `flush` once per rendered frame and connects
/// `hud_update_due` to its HUD refresh; it calls `mark_hud_updated` from that refresh.
class BoardFeedbackThrottle {
public:
    static constexpr double PEG_AUDIO_MIN_INTERVAL = 0.045;
    static constexpr double BUCKET_AUDIO_MIN_INTERVAL = 0.09;
    static constexpr double RESOLVING_HUD_UPDATE_INTERVAL = 0.05;
    static constexpr double HAPTIC_FEEDBACK_INTERVAL = 0.035;

    explicit BoardFeedbackThrottle(const BoardSceneLinks& links);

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
    /// Relayed sound requests, thinned by the monotonic clock (seconds).
    void on_board_peg_impacted_audio(double now_seconds);
    void on_board_bucket_landed_audio(double now_seconds);

    void request_hud_update(bool animate_score);
    /// The HUD was refreshed: nothing is pending any more.
    void mark_hud_updated();
    int64_t hud_update_count() const { return _hud_updates; }

    /// One rendered frame: flushes the queue into `sink`, the summed haptics once their window
    /// passed, and a pending HUD refresh unless a shot resolves and the interval has not passed.
    void flush(double delta, const eng::Stage* stage, PresentationSink& sink);

    PresentationQueue& presentation_queue() { return _presentation; }

    /// A score that counts as progress for the stall watch.
    eng::Signal<> score_progressed;
    /// A pending HUD refresh is due, with whether the score should animate.
    eng::Signal<bool> hud_update_due;

private:
    void _flush_haptic_feedback();

    const BoardSceneLinks& _links;
    PresentationQueue _presentation;
    bool _screen_shake_on = true;
    bool _haptics_on = true;
    bool _board_audio_on = true;
    double _pending_haptic_score = 0.0;
    double _haptic_elapsed = 0.0;
    bool _hud_update_pending = false;
    bool _hud_animate_pending = false;
    double _hud_elapsed = 0.0;
    int64_t _hud_updates = 0;
    double _last_peg_audio_time = -100.0;
    double _last_bucket_audio_time = -100.0;
};

}  // namespace game
