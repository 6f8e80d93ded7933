#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace game {

/// The physics controls of a ball actor that the ball commands and the speed score use, beside
/// BallActor. The board's ball node implements both; a ball that does not offer this interface
/// keeps its physics (handlers skip what it cannot do) and reads as standing still.
class BallPhysicsActor {
public:
    virtual ~BallPhysicsActor() = default;

    /// Pixels per second; its length is the speed of the speed score.
    virtual eng::Vector2 get_linear_velocity() const = 0;
    virtual void set_linear_velocity(eng::Vector2 velocity) = 0;
    virtual double get_gravity_scale() const = 0;
    virtual void set_gravity_scale(double scale) = 0;
    /// A factor on the configured bounce, 1.0 after each drop.
    virtual double get_bounce_multiplier() const = 0;
    virtual void set_bounce_multiplier(double multiplier) = 0;
    /// Physical bounce = configured bounce times the multiplier, clamped to 0..1.
    virtual void refresh_physics_bounce() = 0;
    /// Collision layer and mask 0, frozen and asleep, until the flush re-activates the ball.
    virtual void suspend_collisions() = 0;
    /// Freezes the ball for `duration` seconds, then resumes with `resume_velocity` when set.
    virtual void pause_physics_for(double duration, eng::Vector2 resume_velocity) = 0;
    virtual void start_directed_projectile(double flight_speed, int64_t max_bounces, double max_flight_time,
                                           double downward_bias, double min_downward_y,
                                           double gravity_scale_during_flight,
                                           double gravity_scale_after_flight, bool pierce_pegs,
                                           bool face_velocity, double visual_rotation_offset,
                                           bool force_2d_visual) = 0;
    virtual void stop_speed_charge() = 0;
};

}  // namespace game
