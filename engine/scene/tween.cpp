/*
 * Builds a list of steps, each a set of tracks that run together, and plays it by elapsed time.
 * The builders wrap getters, setters and callbacks into tracks and hand them to append, which
 * picks the step; custom_step applies the current step's tracks, moves on when the longest is
 * done, and loops or finishes. Callbacks and signal handlers may change the tween while it is
 * being stepped, which is why validity is rechecked along the way.
 */
#include "engine/scene/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

constexpr double TIME_EPSILON = 1e-9;

}  // namespace

Tween::Tween(ObjectId bound_node) : _bound(bound_node) {}

TweenTrack& Tween::append(TweenTrack track) {
    // The defaults are written first, so a curve set on the returned track overrides them, and
    // later changes to the tween's defaults do not reach it.
    track.set_curve(_default_trans).set_ease_direction(_default_ease);
    // Chain wins over both parallel flags, and the first track opens a step whatever the flags
    // say. In parallel mode, A, B, chain(), C gives the steps {A, B} and {C}.
    const bool join = !_steps.empty() && !_chain_next && (_parallel || _parallel_next);
    if (!join) {
        _steps.emplace_back();
    }
    _parallel_next = false;
    _chain_next = false;
    // Each track has its own heap allocation, so the returned reference stays good when either
    // vector grows.
    _steps.back().push_back(std::make_unique<TweenTrack>(std::move(track)));
    return *_steps.back().back();
}

TweenTrack& Tween::node_property(Node* node, std::function<TweenValue(Node&)> get,
                                 std::function<void(Node&, const TweenValue&)> set, TweenValue to,
                                 double duration) {
    if (node == nullptr) {
        Log::warning("Tween", "track on a null node ignored");
        // An interval of the same duration takes the track's place, so later steps keep their
        // timing and the caller still gets a track to chain on.
        return append(TweenTrack::interval(duration));
    }
    // The lambdas keep the id and look the node up on each call, so a node freed mid-tween is not
    // reached through a stale pointer.
    const ObjectId id = node->id();
    return append(TweenTrack::property(
        id,
        [id, get = std::move(get)]() {
            Node* target = Node::from_id(id);
            return target != nullptr ? get(*target) : TweenValue();
        },
        [id, set = std::move(set)](const TweenValue& value) {
            if (Node* target = Node::from_id(id)) {
                set(*target, value);
            }
        },
        to, duration));
}

TweenTrack& Tween::tween_position(Node* node, Vector2 to, double duration) {
    return node_property(
        node, [](Node& n) { return TweenValue(n.get_position()); },
        [](Node& n, const TweenValue& v) { n.set_position(v.as_vector2()); }, to, duration);
}

TweenTrack& Tween::tween_global_position(Node* node, Vector2 to, double duration) {
    return node_property(
        node, [](Node& n) { return TweenValue(n.get_global_position()); },
        [](Node& n, const TweenValue& v) { n.set_global_position(v.as_vector2()); }, to, duration);
}

TweenTrack& Tween::tween_scale(Node* node, Vector2 to, double duration) {
    return node_property(
        node, [](Node& n) { return TweenValue(n.get_scale()); },
        [](Node& n, const TweenValue& v) { n.set_scale(v.as_vector2()); }, to, duration);
}

TweenTrack& Tween::tween_rotation(Node* node, double to_radians, double duration) {
    return node_property(
        node, [](Node& n) { return TweenValue(n.get_rotation()); },
        [](Node& n, const TweenValue& v) { n.set_rotation(v.as_double()); }, to_radians, duration);
}

TweenTrack& Tween::tween_tint(Node* node, Color to, double duration) {
    return node_property(
        node, [](Node& n) { return TweenValue(n.get_tint()); },
        [](Node& n, const TweenValue& v) { n.set_tint(v.as_color()); }, to, duration);
}

TweenTrack& Tween::tween_tint_alpha(Node* node, double to_alpha, double duration) {
    return node_property(
        node, [](Node& n) { return TweenValue(static_cast<double>(n.get_tint().a)); },
        [](Node& n, const TweenValue& v) {
            // Reads the tint afresh and replaces just its alpha, so color changes made elsewhere
            // during the tween survive.
            n.set_tint(n.get_tint().with_alpha(static_cast<float>(v.as_double())));
        },
        to_alpha, duration);
}

TweenTrack& Tween::tween_self_tint_alpha(Node* node, double to_alpha, double duration) {
    return node_property(
        node, [](Node& n) { return TweenValue(static_cast<double>(n.get_self_tint().a)); },
        [](Node& n, const TweenValue& v) {
            n.set_self_tint(n.get_self_tint().with_alpha(static_cast<float>(v.as_double())));
        },
        to_alpha, duration);
}

TweenTrack& Tween::tween_value(ObjectId target, std::function<TweenValue()> get,
                               std::function<void(const TweenValue&)> set, TweenValue to, double duration) {
    return append(TweenTrack::property(target, std::move(get), std::move(set), to, duration));
}

TweenTrack& Tween::tween_method(std::function<void(double)> method, double from, double to, double duration) {
    return append(TweenTrack::method(
        [method = std::move(method)](const TweenValue& v) {
            // Calling an empty std::function would throw, so it is skipped and the track merely
            // takes up its time.
            if (method) {
                method(v.as_double());
            }
        },
        from, to, duration));
}

TweenTrack& Tween::tween_method(std::function<void(Vector2)> method, Vector2 from, Vector2 to,
                                double duration) {
    return append(TweenTrack::method(
        [method = std::move(method)](const TweenValue& v) {
            if (method) {
                method(v.as_vector2());
            }
        },
        from, to, duration));
}

TweenTrack& Tween::tween_call(std::function<void()> callback) {
    return append(TweenTrack::callback(std::move(callback)));
}

TweenTrack& Tween::tween_wait(double seconds) {
    return append(TweenTrack::interval(seconds));
}

Tween& Tween::set_parallel(bool parallel) {
    _parallel = parallel;
    return *this;
}

Tween& Tween::parallel() {
    _parallel_next = true;
    return *this;
}

Tween& Tween::chain() {
    _chain_next = true;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    // Negative counts become 0 and so loop forever.
    _loops = std::max(0, loops);
    return *this;
}

Tween& Tween::set_curve(EaseCurve trans) {
    _default_trans = trans;
    return *this;
}

Tween& Tween::set_ease_direction(EaseDirection ease) {
    _default_ease = ease;
    return *this;
}

Tween& Tween::set_speed_scale(double scale) {
    _speed_scale = scale;
    return *this;
}

Tween& Tween::set_pause_mode(PauseMode mode) {
    _pause_mode = mode;
    return *this;
}

Tween& Tween::set_physics_stepped(bool physics) {
    _physics = physics;
    return *this;
}

void Tween::kill() {
    // Just clears a flag and leaves the tracks allocated, so a callback run from custom_step can
    // kill its own tween without destroying the track that is executing.
    _valid = false;
}

void Tween::begin_step() {
    _step_begun = true;
    _step_elapsed = 0.0;
    for (auto& track : _steps[_current]) {
        track->reset();
    }
}

bool Tween::custom_step(double delta) {
    if (!_valid || _finished) {
        return false;
    }
    if (!_running) {
        return true;
    }
    if (_steps.empty()) {
        // Nothing to animate: done at once, so awaiting it does not hang.
        _finished = true;
        finished.emit();
        return false;
    }
    delta *= _speed_scale;
    // A negative speed scale adds no time rather than running the tween backwards.
    if (delta < 0.0) {
        delta = 0.0;
    }
    _total_elapsed += delta;
    // Each pass handles one step and hands its spare time to the next. With steps of 0.1 s and 0.2
    // s and a delta of 0.15, the first pass ends step 0 with 0.05 left over; the second puts step
    // 1 at 0.05 and returns.
    while (true) {
        if (!_step_begun) {
            begin_step();
        }
        _step_elapsed += delta;
        delta = 0.0;
        double step_time = 0.0;
        // A callback may add tracks (growing the vectors) or kill the tween; index afresh.
        for (size_t i = 0; i < _steps[_current].size(); ++i) {
            TweenTrack& track = *_steps[_current][i];
            step_time = std::max(step_time, track.total_time());
            if (!track.apply(_step_elapsed)) {
                _valid = false;
            }
            if (!_valid) {
                return false;
            }
        }
        // The epsilon ends a step that rounding left a hair short: ten deltas of 0.1 add up to
        // 0.9999999999999999, which still completes a 1.0 s step.
        if (_step_elapsed + TIME_EPSILON < step_time) {
            return true;
        }
        const double leftover = std::max(0.0, _step_elapsed - step_time);
        _loop_duration += step_time;
        // The index is saved and the state moved on before emitting, so a handler finds the tween
        // already past the step. One that appends a step here extends the sequence, because the
        // end check comes afterwards.
        const int finished_index = static_cast<int>(_current);
        ++_current;
        _step_begun = false;
        step_finished.emit(finished_index);
        if (!_valid) {
            return false;
        }
        if (_current >= _steps.size()) {
            ++_loops_done;
            // With 3 loops, loop_finished fires with 1 and 2, and the third pass ends here with
            // finished instead.
            if (_loops != 0 && _loops_done >= _loops) {
                _finished = true;
                _running = false;
                finished.emit();
                return false;
            }
            if (_loop_duration <= TIME_EPSILON) {
                // A loop that takes no time would spin forever within one frame.
                Log::warning("Tween", "infinite loop of zero duration, tween killed");
                _valid = false;
                return false;
            }
            _loop_duration = 0.0;
            _current = 0;
            loop_finished.emit(_loops_done);
            if (!_valid) {
                return false;
            }
        }
        delta = leftover;
    }
}

}  // namespace eng
