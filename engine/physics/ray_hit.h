#pragma once

#include "engine/core/math.h"
#include "engine/physics/body_id.h"

namespace eng {

/// The first body a ray query met.
struct RayHit {
    BodyId body;
    Vector2 point;          ///< pixels
    Vector2 normal;         ///< unit surface normal at the point, facing the ray's start
    double fraction = 0.0;  ///< 0 at the ray's start, 1 at its end
};

}  // namespace eng
