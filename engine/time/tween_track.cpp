/*
 * Turns a time within a tween step into a value passed to a setter, or into a single callback, or
 * into a plain pause. The factories fix the kind and the chained setters adjust it before it runs.
 * Each apply call waits out the delay, captures the start value once, then eases towards the
 * target until the track is done. Resetting clears that progress so the track can run again.
 */
#include "engine/time/tween_track.h"

#include <algorithm>

namespace eng {

TweenTrack TweenTrack::property(ObjectId target, Getter getter, Setter setter, TweenValue final_value,
                                double duration) {
    TweenTrack track;
    track._kind = Kind::PROPERTY;
    track._target = target;
    track._has_target = target.is_valid();
    track._getter = std::move(getter);
    track._setter = std::move(setter);
    track._final = final_value;
    track._duration = std::max(0.0, duration);
    return track;
}

TweenTrack TweenTrack::method(Setter setter, TweenValue from, TweenValue to, double duration) {
    TweenTrack track;
    track._kind = Kind::METHOD;
    track._setter = std::move(setter);
    track._from = from;
    track._final = to;
    track._duration = std::max(0.0, duration);
    return track;
}

TweenTrack TweenTrack::callback(std::function<void()> callback) {
    TweenTrack track;
    track._kind = Kind::CALLBACK;
    track._callback = std::move(callback);
    return track;
}

TweenTrack TweenTrack::interval(double duration) {
    TweenTrack track;
    track._kind = Kind::INTERVAL;
    track._duration = std::max(0.0, duration);
    return track;
}

TweenTrack& TweenTrack::set_curve(EaseCurve trans) {
    _trans = trans;
    return *this;
}

TweenTrack& TweenTrack::set_ease_direction(EaseDirection ease) {
    _ease = ease;
    return *this;
}

TweenTrack& TweenTrack::set_delay(double seconds) {
    _delay = std::max(0.0, seconds);
    return *this;
}

TweenTrack& TweenTrack::from(TweenValue value) {
    _from = value;
    return *this;
}

TweenTrack& TweenTrack::as_relative() {
    _relative = true;
    return *this;
}

void TweenTrack::reset() {
    _begun = false;
    _done = false;
}

bool TweenTrack::apply(double step_time) {
    // A finished track stays quiet until reset, and reports true even if its target has died
    // since.
    if (_done) {
        return true;
    }
    if (_has_target && !is_alive(_target)) {
        return false;
    }
    // Slack for accumulated frame deltas, as in the tween's own step test.
    constexpr double EPSILON = 1e-9;
    if (step_time + EPSILON < _delay) {
        return true;
    }
    switch (_kind) {
        case Kind::INTERVAL:
            _done = step_time + EPSILON >= total_time();
            return true;
        case Kind::CALLBACK:
            // Marked done before the call, so a nested apply cannot fire the callback twice.
            _done = true;
            if (_callback) {
                _callback();
            }
            return true;
        case Kind::PROPERTY:
        case Kind::METHOD:
            break;
    }
    if (!_begun) {
        _begun = true;
        // An explicit start wins over the getter, and with neither the start is zero. After a
        // reset the getter is read afresh, so a relative +5 track that went from 10 to 15 next
        // goes from 15 to 20.
        _initial = _from ? *_from : (_getter ? _getter() : TweenValue());
        const TweenValue target = _relative ? _initial + _final : _final;
        _change = target - _initial;
    }
    const double local = step_time - _delay;
    const bool finished = local + EPSILON >= _duration;
    // With delay 0.2 and duration 0.4, step time 0.3 gives local 0.1 and t 0.25. A zero duration
    // goes straight to 1 and avoids the division.
    const double t = finished || _duration <= 0.0 ? 1.0 : local / _duration;
    TweenValue value = _initial + _change * Easing::apply(_trans, _ease, t);
    if (finished) {
        // Land exactly on the target, not on initial + change which may differ in the last bit.
        value = _relative ? _initial + _final : _final;
        _done = true;
    }
    // Arithmetic keeps the left operand's count, which is 1 for a default start value, so the
    // final value's count is restored.
    value.count = _final.count;
    if (_setter) {
        _setter(value);
    }
    return true;
}

}  // namespace eng
