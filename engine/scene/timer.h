#pragma once

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

namespace eng {

/// A countdown node that emits `timeout`, once (one-shot) or every `wait_time` seconds. It
/// counts while it can process (it pauses with the tree) and only frames that begin after
/// `start`, so a 0.5 s timer started in frame N fires in frame N + 60 at 120 frames a second.
/// A repeating timer carries the overshoot into the next period. Owned like any node.
class Timer : public Node {
public:
    explicit Timer(std::string name = "Timer") : Node(std::move(name)) {}

    /// Seconds per period; values at or below zero are stored as 0.001.
    void set_wait_time(double seconds);
    double get_wait_time() const { return _wait_time; }
    void set_one_shot(bool one_shot) { _one_shot = one_shot; }
    bool is_one_shot() const { return _one_shot; }
    /// Starts when the node becomes ready.
    void set_autostart(bool autostart) { _autostart = autostart; }
    /// Counts physics frames instead of rendered frames.
    void set_process_physics_time(bool physics) { _physics_time = physics; }

    /// (Re)starts with `seconds` (or `wait_time` when negative) left.
    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return _stopped; }
    /// Holds the countdown without resetting it.
    void set_paused(bool paused) { _paused = paused; }
    bool is_paused() const { return _paused; }
    double get_time_left() const { return _stopped ? 0.0 : _time_left; }

    Signal<> timeout;

    void update(double delta) override;
    void physics_update(double delta) override;

protected:
    void on_ready() override;

private:
    void tick(double delta, uint64_t frame);

    double _wait_time = 1.0;
    bool _one_shot = false;
    bool _autostart = false;
    bool _physics_time = false;
    bool _stopped = true;
    bool _paused = false;
    double _time_left = 0.0;
    uint64_t _started_frame = 0;
};

}  // namespace eng
