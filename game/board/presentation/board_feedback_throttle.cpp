/*
 * Stands between the board's events and their feedback, thinning out what would otherwise fire too
 * often. listen() subscribes to the events, the queue methods collect texts and shakes in
 * `_presentation`, and flush(), meant to be called repeatedly with the elapsed time, delivers them
 * to the sink. Score haptics are summed and sent at intervals, impact sounds are limited by a
 * minimum gap, and a few signals go straight to the event bus. The switches set by
 * apply_settings() gate shakes, haptics and board sounds.
 */
#include "game/board/presentation/board_feedback_throttle.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/core/variant.h"
#include "engine/scene/stage.h"
#include "game/board/runtime/board_events.h"
#include "game/board/scene/board_scene_links.h"
#include "game/run/game_event_bus.h"

namespace game {

namespace {

double monotonic_seconds() {
    return static_cast<double>(eng::Clock::monotonic_usec()) / 1e6;
}

// Ties a subscription to an object's lifetime: dropping the returned connection disconnects the
// callback.
template <class... Args, class Callback>
eng::ScopedConnection follow(eng::Signal<Args...>& signal, Callback callback) {
    return eng::ScopedConnection(signal, signal.connect(std::move(callback)));
}

}  // namespace

BoardFeedbackThrottle::BoardFeedbackThrottle(const BoardSceneLinks& links) : _links(links) {
    _presentation.set_screen_shake_enabled(true);
}

void BoardFeedbackThrottle::listen(BoardEvents& events) {
    // Dropping the old connections first means a second call replaces the subscriptions, so no
    // event is handled twice. The callbacks capture `this`, so the connections must not outlive
    // this object.
    _event_connections.clear();
    _event_connections.push_back(
        follow(events.money_text, [this](double amount, eng::Vector2 at) { queue_money_text(amount, at); }));
    _event_connections.push_back(follow(events.score_text, [this](double amount, eng::Vector2 at, bool crit) {
        queue_score_text(amount, at, crit);
    }));
    _event_connections.push_back(follow(
        events.score_expression, [this](eng::Dictionary payload) { queue_score_expression(payload); }));
    _event_connections.push_back(
        follow(events.feedback_text, [this](std::string text, eng::Vector2 at, eng::Color color) {
            queue_feedback_text(text, at, color);
        }));
    _event_connections.push_back(follow(
        events.item_fly_to_bag, [this](ItemRef item, eng::Vector2 at) { queue_item_fly_to_bag(item, at); }));
    // One impact drives two separately limited paths: shake and haptics follow their switches,
    // while the sound also has to respect its time gap.
    _event_connections.push_back(follow(events.peg_impact, [this] {
        on_peg_impact();
        on_board_peg_impacted_audio(monotonic_seconds());
    }));
    _event_connections.push_back(follow(events.score_shake, [this](double amplitude, double duration) {
        queue_screen_shake(amplitude, duration);
    }));
    _event_connections.push_back(
        follow(events.haptic, [this](double amount) { emit_haptic_feedback(amount); }));
    _event_connections.push_back(
        follow(events.bucket_landed, [this](Bucket*) { on_board_bucket_landed_audio(monotonic_seconds()); }));
}

void BoardFeedbackThrottle::apply_settings(const eng::Dictionary& settings) {
    const eng::Variant shake = settings.get("screen_shake", true);
    const eng::Variant vibration = settings.get("vibration", true);
    const eng::Variant volume = settings.get("sfx_volume", 80.0);
    // A value that is not a bool counts as on, as a missing one does.
    _screen_shake_on = shake.is_bool() ? shake.as_bool() : true;
    _haptics_on = vibration.is_bool() ? vibration.as_bool() : true;
    // Sound is a plain on/off switch here: a volume of 0 or less mutes board audio requests, and a
    // null volume counts as 80.
    _board_audio_on = (volume.is_null() ? 80.0 : volume.as_float()) > 0.0;
    if (GameEventBus* bus = _links.bus()) {
        bus->screen_shake_enabled_changed.emit(_screen_shake_on);
    }
    // Score gathered before the switch-off is discarded, so turning haptics on again does not
    // release an old pulse.
    if (!_haptics_on) {
        _pending_haptic_score = 0.0;
        _haptic_elapsed = 0.0;
    }
    _presentation.set_screen_shake_enabled(_screen_shake_on);
}

void BoardFeedbackThrottle::queue_money_text(double amount, eng::Vector2 canvas_position) {
    _presentation.queue_money_text(amount, canvas_position);
}

void BoardFeedbackThrottle::queue_score_text(double amount, eng::Vector2 canvas_position, bool is_crit) {
    // A negative amount still counts as progress, but only a positive one adds to the haptic sum;
    // zero does neither and is merely queued as text.
    if (amount != 0.0) {
        score_progressed.emit();
    }
    if (amount > 0.0) {
        queue_haptic_feedback(amount);
    }
    _presentation.queue_score_text(amount, canvas_position, is_crit);
}

void BoardFeedbackThrottle::queue_score_expression(const eng::Dictionary& payload) {
    // A payload without `final_amount` counts as 0: it is still queued for display but reports no
    // progress and adds no haptics.
    const eng::Variant final_amount = payload.get("final_amount");
    const double amount = final_amount.is_null() ? 0.0 : final_amount.as_float();
    if (amount != 0.0) {
        score_progressed.emit();
    }
    if (amount > 0.0) {
        queue_haptic_feedback(amount);
    }
    _presentation.queue_score_expression(payload);
}

void BoardFeedbackThrottle::queue_feedback_text(const std::string& text, eng::Vector2 canvas_position,
                                                eng::Color color) {
    _presentation.queue_feedback_text(text, canvas_position, color);
}

void BoardFeedbackThrottle::queue_item_fly_to_bag(const ItemRef& item, eng::Vector2 canvas_position) {
    _presentation.queue_item_fly_to_bag(item, canvas_position);
}

void BoardFeedbackThrottle::queue_screen_shake(double amplitude, double duration) {
    // Shakes are refused at the entrance while the setting is off, so none can wait in the queue
    // and appear once it is on again.
    if (_screen_shake_on) {
        _presentation.queue_screen_shake(amplitude, duration);
    }
}

void BoardFeedbackThrottle::on_peg_impact() {
    queue_screen_shake(2.0, 0.04);
    // Sent at once, bypassing the sum that score haptics go through, so an impact is felt without
    // waiting for the interval.
    emit_haptic_feedback(16.0);
}

// Immediate route to the bus, used both for single events and for the summed score. The switch is
// checked here too, which covers callers that do not check it themselves.
void BoardFeedbackThrottle::emit_haptic_feedback(double score_amount) {
    if (!_haptics_on) {
        return;
    }
    if (GameEventBus* bus = _links.bus()) {
        bus->haptic_feedback_requested.emit(score_amount);
    }
}

void BoardFeedbackThrottle::queue_haptic_feedback(double score_amount) {
    if (_haptics_on) {
        // Amounts add up until the next interval: 10, 15 and 5 leave as one request of 30.
        _pending_haptic_score += score_amount;
    }
}

void BoardFeedbackThrottle::_flush_haptic_feedback() {
    const double amount = _pending_haptic_score;
    // Sum and timer are reset before emitting, so anything a listener queues during the signal
    // counts towards the next pulse instead of being wiped.
    _pending_haptic_score = 0.0;
    _haptic_elapsed = 0.0;
    if (amount > 0.0) {
        emit_haptic_feedback(amount);
    }
}

void BoardFeedbackThrottle::on_board_peg_impacted_audio(double now_seconds) {
    // Impacts inside the gap are dropped, not delayed. They do not move the stored time either, so
    // a steady stream of hits still sounds once per gap.
    if (!_board_audio_on || now_seconds - _last_peg_audio_time < PEG_AUDIO_MIN_INTERVAL) {
        return;
    }
    // The time is stored even if no bus is there to receive the request.
    _last_peg_audio_time = now_seconds;
    if (GameEventBus* bus = _links.bus()) {
        bus->peg_impact_audio_requested.emit();
    }
}

void BoardFeedbackThrottle::on_board_bucket_landed_audio(double now_seconds) {
    // Buckets keep their own timestamp and gap, so a landing is not silenced by a recent peg
    // sound.
    if (!_board_audio_on || now_seconds - _last_bucket_audio_time < BUCKET_AUDIO_MIN_INTERVAL) {
        return;
    }
    _last_bucket_audio_time = now_seconds;
    if (GameEventBus* bus = _links.bus()) {
        bus->bucket_land_audio_requested.emit(0.0);
    }
}

void BoardFeedbackThrottle::flush(double delta, const eng::Stage* stage, PresentationSink& sink) {
    // The frame number is updated before asking whether a flush is pending, so that question is
    // answered for the current frame. Without a stage the previous number stays.
    if (stage != nullptr) {
        _presentation.set_frame(static_cast<int64_t>(stage->get_frame_count()));
    }
    if (_presentation.is_flush_pending()) {
        _presentation.flush(sink);
    }
    // Time counts only while some score is waiting, so the first amount after a pause waits a full
    // interval rather than leaving at once.
    if (_pending_haptic_score > 0.0) {
        _haptic_elapsed += delta;
        // The small tolerance absorbs rounding in the summed deltas: ten steps of 0.1 add up to
        // slightly less than 1.0 and would otherwise miss an interval of 1.0 by a whole frame.
        if (_haptic_elapsed >= HAPTIC_FEEDBACK_INTERVAL - 1e-9) {
            _flush_haptic_feedback();
        }
    }
}

}  // namespace game
