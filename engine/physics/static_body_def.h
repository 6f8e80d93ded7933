#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_shape.h"

namespace eng {

/// How to make a fixed solid body (peg, wall, divider, bumper) or an area. Copied by the world.
/// Walls are boxes with a real thickness: a fast ball pushed into a zero-thickness edge can be
/// resolved to its far side and falls forever.
struct StaticBodyDef {
    Vector2 position;
    double rotation = 0.0;
    std::vector<PhysicsShape> shapes;
    double bounce = 0.0;
    double friction = 1.0;
    uint32_t collision_layer = 1;
    uint32_t collision_mask = 1;
    int64_t user_data = 0;
};

}  // namespace eng
