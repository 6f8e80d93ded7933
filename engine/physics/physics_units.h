#pragma once

#include <box2d/b2_math.h>

#include "engine/core/math.h"

namespace eng {

/// The one place where pixels meet Box2D's metres. Box2D's tolerances (slop, sleep speeds,
/// the restitution threshold) are tuned for bodies of 0.1 to 10 m, so the board's 720 px width
/// becomes 14.4 m and a 40 px ball 0.8 m. Used only inside engine/physics.
class PhysicsUnits {
public:
    static constexpr double PIXELS_PER_METRE = 50.0;

    static float to_metres(double pixels) { return float(pixels / PIXELS_PER_METRE); }
    static double to_pixels(float metres) { return double(metres) * PIXELS_PER_METRE; }
    static b2Vec2 to_b2(Vector2 pixels) { return {to_metres(pixels.x), to_metres(pixels.y)}; }
    static Vector2 to_vector(const b2Vec2& metres) { return {to_pixels(metres.x), to_pixels(metres.y)}; }
};

}  // namespace eng
