#pragma once

#include "engine/core/math.h"
#include "engine/physics/body_id.h"

namespace eng {

/// What one body learns when another solid body starts touching it, seen from `self`.
/// Filled from the contact as it begins, before the solver changes the velocities, so the
/// speeds are those of the impact. Pixels, px/s, y down.
struct ContactInfo {
    BodyId self;
    BodyId other;
    Vector2 point;                ///< world point of the contact
    Vector2 normal;               ///< unit vector from `other` toward `self`
    Vector2 relative_velocity;    ///< velocity of `self` minus that of `other` at the point
    double approach_speed = 0.0;  ///< closing speed along the normal, 0 or more
};

}  // namespace eng
