#pragma once

#include <functional>
#include <optional>

#include "engine/core/object_id.h"
#include "engine/time/easing.h"
#include "engine/time/tween_value.h"

namespace eng {

/// One track of a Tween: a value animated from its current (or given) value to a final one,
/// a method called with eased values, a callback, or a pause. Owned by its Tween; the reference
/// that `Tween::tween_*` returns is valid as long as the tween lives, for chaining setters:
///   tween->tween_position(card, home,
///   0.3).set_curve(EaseCurve::CUBIC).set_ease_direction(EaseDirection::OUT);
class TweenTrack {
public:
    enum class Kind { PROPERTY, METHOD, CALLBACK, INTERVAL };

    using Getter = std::function<TweenValue()>;
    using Setter = std::function<void(const TweenValue&)>;

    /// A property track; `target` (may be invalid) is checked alive before every access.
    static TweenTrack property(ObjectId target, Getter getter, Setter setter, TweenValue final_value,
                               double duration);
    static TweenTrack method(Setter setter, TweenValue from, TweenValue to, double duration);
    static TweenTrack callback(std::function<void()> callback);
    static TweenTrack interval(double duration);

    TweenTrack& set_curve(EaseCurve trans);
    TweenTrack& set_ease_direction(EaseDirection ease);
    /// Seconds after the track's step begins before it starts; a property track reads its start
    /// value when the delay ends, so a delayed track continues from where earlier tracks left off.
    TweenTrack& set_delay(double seconds);
    /// Starts from this value instead of the current one.
    TweenTrack& from(TweenValue value);
    /// The final value is added to the start value instead of replacing it.
    TweenTrack& as_relative();

    Kind kind() const { return _kind; }
    double get_delay() const { return _delay; }
    double get_duration() const { return _duration; }
    double total_time() const { return _delay + _duration; }

    /// Called by the Tween when the track's step (re)starts.
    void reset();
    /// Applies the track at `step_time` seconds into its step. False when the target is gone.
    bool apply(double step_time);

private:
    TweenTrack() = default;

    Kind _kind = Kind::INTERVAL;
    ObjectId _target;
    bool _has_target = false;
    Getter _getter;
    Setter _setter;
    std::function<void()> _callback;
    TweenValue _final;
    std::optional<TweenValue> _from;
    TweenValue _initial;
    TweenValue _change;
    bool _relative = false;
    EaseCurve _trans = EaseCurve::LINEAR;
    EaseDirection _ease = EaseDirection::IN_OUT;
    double _delay = 0.0;
    double _duration = 0.0;
    bool _begun = false;
    bool _done = false;
};

}  // namespace eng
