/*
 * Counts a period down from the per-frame hooks and emits a signal when it runs out. Both hooks
 * lead to tick, but the physics flag lets just one through, and the frame number passed must come
 * from the counter that start sampled.
 */
#include "engine/scene/timer.h"

#include "engine/scene/stage.h"

namespace eng {

namespace {

constexpr double TIME_EPSILON = 1e-9;

}  // namespace

void Timer::set_wait_time(double seconds) {
    _wait_time = seconds > 0.0 ? seconds : 0.001;
}

void Timer::start(double seconds) {
    _time_left = seconds >= 0.0 ? seconds : _wait_time;
    _stopped = false;
    const Stage* stage = get_stage();
    _started_frame = stage == nullptr ? 0
                     : _physics_time  ? stage->get_physics_frame_count()
                                      : stage->get_frame_count();
}

void Timer::stop() {
    _stopped = true;
    _time_left = 0.0;
}

void Timer::on_ready() {
    if (_autostart) {
        start();
    }
}

void Timer::update(double delta) {
    if (!_physics_time && get_stage() != nullptr) {
        tick(delta, get_stage()->get_frame_count());
    }
}

void Timer::physics_update(double delta) {
    if (_physics_time && get_stage() != nullptr) {
        tick(delta, get_stage()->get_physics_frame_count());
    }
}

void Timer::tick(double delta, uint64_t frame) {
    if (_stopped || _paused || frame <= _started_frame) {
        return;
    }
    _time_left -= delta;
    if (_time_left > TIME_EPSILON) {
        return;
    }
    if (_one_shot) {
        stop();
    } else {
        // Adding the period keeps the overshoot: with 0.1 s periods and 0.03 s frames, the fourth
        // frame leaves -0.02, so the next period starts at 0.08.
        _time_left += _wait_time;
        // A period shorter than the frame fires once per frame, not in a burst.
        if (_time_left <= TIME_EPSILON) {
            _time_left = _wait_time;
        }
    }
    // Emitted last, so a handler that calls start or stop has the final word on the state.
    timeout.emit();
}

}  // namespace eng
