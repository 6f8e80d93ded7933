#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace eng {

/// How to make a ball: a dynamic circle. Copied by PhysicsWorld::create_rigid_circle.
/// Pixels, px/s, radians, y down.
struct RigidBodyDef {
    Vector2 position;
    double rotation = 0.0;
    double radius = 20.0;
    double mass = 1.0;
    double gravity_scale = 1.0;
    double bounce = 0.0;  ///< clamped to 0..1
    double friction = 1.0;
    double linear_damping = 0.0;
    double angular_damping = 0.0;
    Vector2 linear_velocity;
    double angular_velocity = 0.0;
    bool fixed_rotation = false;
    bool can_sleep = true;
    /// Continuous collision against other moving bodies too, not only against static ones.
    bool bullet = false;
    uint32_t collision_layer = 1;
    uint32_t collision_mask = 1;
    int64_t user_data = 0;
};

}  // namespace eng
