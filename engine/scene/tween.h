#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "engine/time/easing.h"
#include "engine/time/tween_track.h"

namespace eng {

class Node;

/// An animation of property tracks over game time, made by `Node::create_tween` (bound to the
/// node: it runs while the node can process and dies with it) or `Stage::create_tween`.
///
/// Tracks run in sequence by default; `set_parallel(true)` or `parallel()` joins a track to the
/// previous step, `chain()` starts a new step. A tween starts by itself with the first frame
/// after its creation and is stepped by the stage's TweenManager, which shares ownership with
/// whoever keeps the returned pointer. A finished or killed tween is dead: `is_valid()` false.
/// A track whose target node is freed kills the tween (without `finished`).
class Tween {
public:
    /// When the tween may advance while the stage is paused.
    enum class PauseMode {
        BOUND,    ///< as its bound node (unbound: stops while paused)
        STOP,     ///< stops while the stage is paused
        PROCESS,  ///< always advances
    };

    explicit Tween(ObjectId bound_node = {});

    // ---- tracks ----------------------------------------------------------------------
    TweenTrack& tween_position(Node* node, Vector2 to, double duration);
    TweenTrack& tween_global_position(Node* node, Vector2 to, double duration);
    TweenTrack& tween_scale(Node* node, Vector2 to, double duration);
    TweenTrack& tween_rotation(Node* node, double to_radians, double duration);
    TweenTrack& tween_tint(Node* node, Color to, double duration);
    TweenTrack& tween_tint_alpha(Node* node, double to_alpha, double duration);
    TweenTrack& tween_self_tint_alpha(Node* node, double to_alpha, double duration);
    /// A custom value: `get` and `set` are only called while `target` is alive (pass an
    /// invalid id for values that are not on an object).
    TweenTrack& tween_value(ObjectId target, std::function<TweenValue()> get,
                            std::function<void(const TweenValue&)> set, TweenValue to, double duration);
    /// Calls `method` with values eased from `from` to `to`.
    TweenTrack& tween_method(std::function<void(double)> method, double from, double to, double duration);
    TweenTrack& tween_method(std::function<void(Vector2)> method, Vector2 from, Vector2 to, double duration);
    TweenTrack& tween_call(std::function<void()> callback);
    TweenTrack& tween_wait(double seconds);

    // ---- composition -------------------------------------------------------------------
    /// From now on every track joins the step of the previous one.
    Tween& set_parallel(bool parallel = true);
    /// The next track joins the previous step.
    Tween& parallel();
    /// The next track starts a new step, even in parallel mode.
    Tween& chain();
    /// Runs the steps `loops` times; 0 loops forever.
    Tween& set_loops(int loops = 0);
    /// Defaults for tracks added afterwards (LINEAR and IN_OUT to begin with).
    Tween& set_curve(EaseCurve trans);
    Tween& set_ease_direction(EaseDirection ease);
    Tween& set_speed_scale(double scale);
    Tween& set_pause_mode(PauseMode mode);
    /// Steps in physics frames instead of rendered frames.
    Tween& set_physics_stepped(bool physics);

    // ---- control -----------------------------------------------------------------------
    /// Stops for good; no `finished`.
    void kill();
    void pause() { _running = false; }
    void play() { _running = true; }
    bool is_running() const { return _valid && _running && !_finished; }
    /// False once finished or killed.
    bool is_valid() const { return _valid && !_finished; }
    bool is_finished() const { return _finished; }
    int get_loops_done() const { return _loops_done; }
    double get_total_elapsed_time() const { return _total_elapsed; }
    ObjectId get_bound_node() const { return _bound; }
    PauseMode get_pause_mode() const { return _pause_mode; }
    bool is_process_physics() const { return _physics; }

    /// Advances by `delta` seconds (scaled by the speed scale), carrying time over step ends so
    /// sequences keep exact end times. Returns false once the tween is dead. The manager calls
    /// it; tests may too.
    bool custom_step(double delta);

    Signal<> finished;
    /// After each step ends, with its index.
    Signal<int> step_finished;
    /// After each loop but the last, with the number of loops done.
    Signal<int> loop_finished;

private:
    TweenTrack& append(TweenTrack track);
    TweenTrack& node_property(Node* node, std::function<TweenValue(Node&)> get,
                              std::function<void(Node&, const TweenValue&)> set, TweenValue to,
                              double duration);
    void begin_step();

    ObjectId _bound;
    std::vector<std::vector<std::unique_ptr<TweenTrack>>> _steps;
    bool _parallel = false;
    bool _parallel_next = false;
    bool _chain_next = false;
    int _loops = 1;
    int _loops_done = 0;
    EaseCurve _default_trans = EaseCurve::LINEAR;
    EaseDirection _default_ease = EaseDirection::IN_OUT;
    double _speed_scale = 1.0;
    PauseMode _pause_mode = PauseMode::BOUND;
    bool _physics = false;

    bool _valid = true;
    bool _running = true;
    bool _finished = false;
    size_t _current = 0;
    bool _step_begun = false;
    double _step_elapsed = 0.0;
    double _loop_duration = 0.0;
    double _total_elapsed = 0.0;
};

}  // namespace eng
