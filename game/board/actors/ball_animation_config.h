#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace game {

/// How a ball's picture squashes, squishes and rolls. A shared content record like
/// BallPhysicsConfig: every write emits `changed`.
class BallAnimationConfig {
public:
    /// The shared default record (the content's ball_animation_default); never null.
    static std::shared_ptr<BallAnimationConfig> default_config();

    double rolling_squash_amount() const { return _rolling_squash_amount; }
    /// px/s of vertical speed above which a falling ball stretches.
    double rolling_squash_speed_threshold() const { return _rolling_squash_speed_threshold; }
    eng::Vector2 impact_squish_scale() const { return _impact_squish_scale; }
    /// Seconds.
    double impact_squish_duration() const { return _impact_squish_duration; }
    /// Per second.
    double recover_speed() const { return _recover_speed; }
    double flat_roll_radius() const { return _flat_roll_radius; }
    double three_d_rotation_speed() const { return _three_d_rotation_speed; }

    void set_rolling_squash_amount(double v) {
        _rolling_squash_amount = v;
        changed.emit();
    }
    void set_rolling_squash_speed_threshold(double v) {
        _rolling_squash_speed_threshold = v;
        changed.emit();
    }
    void set_impact_squish_scale(eng::Vector2 v) {
        _impact_squish_scale = v;
        changed.emit();
    }
    void set_impact_squish_duration(double v) {
        _impact_squish_duration = v;
        changed.emit();
    }
    void set_recover_speed(double v) {
        _recover_speed = v;
        changed.emit();
    }
    void set_flat_roll_radius(double v) {
        _flat_roll_radius = v;
        changed.emit();
    }
    void set_three_d_rotation_speed(double v) {
        _three_d_rotation_speed = v;
        changed.emit();
    }

    eng::Signal<> changed;

private:
    double _rolling_squash_amount = 0.05;
    double _rolling_squash_speed_threshold = 50.0;
    eng::Vector2 _impact_squish_scale{1.05, 0.95};
    double _impact_squish_duration = 0.15;
    double _recover_speed = 10.0;
    double _flat_roll_radius = 18.0;
    double _three_d_rotation_speed = 0.1;
};

}  // namespace game
