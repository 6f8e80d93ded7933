#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace game {

/// How a ball moves and collides: gravity scale, drop velocities, the speed cap, mass, surface
/// and the stuck nudges. A shared content record: several balls may hold the same one, and every
/// write emits `changed`, on which each holder re-applies it. Pixels, px/s, rad/s.
class BallPhysicsConfig {
public:
    /// The shared default record (the content's ball_physics_default); never null.
    static std::shared_ptr<BallPhysicsConfig> default_config();

    double gravity_scale() const { return _gravity_scale; }
    eng::Vector2 drop_velocity() const { return _drop_velocity; }
    double drop_angular_velocity() const { return _drop_angular_velocity; }
    /// 0 means no cap.
    double max_speed() const { return _max_speed; }
    double mass() const { return _mass; }
    double bounce() const { return _bounce; }
    double friction() const { return _friction; }
    /// (min, max) of the random push given to a velocity component that is exactly 0.
    eng::Vector2 horizontal_nudge() const { return _horizontal_nudge; }
    eng::Vector2 vertical_nudge() const { return _vertical_nudge; }

    void set_gravity_scale(double value) {
        _gravity_scale = value;
        changed.emit();
    }
    void set_drop_velocity(eng::Vector2 value) {
        _drop_velocity = value;
        changed.emit();
    }
    void set_drop_angular_velocity(double value) {
        _drop_angular_velocity = value;
        changed.emit();
    }
    void set_max_speed(double value) {
        _max_speed = value;
        changed.emit();
    }
    void set_mass(double value) {
        _mass = value;
        changed.emit();
    }
    void set_bounce(double value) {
        _bounce = value;
        changed.emit();
    }
    void set_friction(double value) {
        _friction = value;
        changed.emit();
    }
    void set_horizontal_nudge(eng::Vector2 value) {
        _horizontal_nudge = value;
        changed.emit();
    }
    void set_vertical_nudge(eng::Vector2 value) {
        _vertical_nudge = value;
        changed.emit();
    }

    eng::Signal<> changed;

private:
    double _gravity_scale = 1.0;
    eng::Vector2 _drop_velocity;
    double _drop_angular_velocity = 0.0;
    double _max_speed = 0.0;
    double _mass = 1.3;
    double _bounce = 0.267;
    double _friction = 1.0;
    eng::Vector2 _horizontal_nudge{-10.0, 10.0};
    eng::Vector2 _vertical_nudge{2.0, 10.0};
};

}  // namespace game
