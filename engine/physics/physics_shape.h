#pragma once

#include <vector>

#include "engine/core/math.h"

namespace eng {

/// One collision shape of a static body or an area, in the body's own space (pixels, y down).
/// A capsule stands along its local y axis; `height` includes both caps, as the board's dividers
/// are sized by their drawn bar height. A value record: the world copies it.
struct PhysicsShape {
    enum class Type { CIRCLE, BOX, CAPSULE, POLYGON };

    Type type = Type::CIRCLE;
    Vector2 offset;               ///< centre of the shape in the body's space
    double rotation = 0.0;        ///< radians, boxes and capsules only
    double radius = 0.0;          ///< circle and capsule
    Vector2 size;                 ///< box: full width and height
    double height = 0.0;          ///< capsule: full height, caps included
    std::vector<Vector2> points;  ///< polygon: 3 to 8 points of a convex outline, either winding

    static PhysicsShape circle(double radius, Vector2 offset = {}) {
        PhysicsShape s;
        s.type = Type::CIRCLE;
        s.radius = radius;
        s.offset = offset;
        return s;
    }
    static PhysicsShape box(Vector2 size, Vector2 offset = {}, double rotation = 0.0) {
        PhysicsShape s;
        s.type = Type::BOX;
        s.size = size;
        s.offset = offset;
        s.rotation = rotation;
        return s;
    }
    static PhysicsShape capsule(double radius, double height, Vector2 offset = {}, double rotation = 0.0) {
        PhysicsShape s;
        s.type = Type::CAPSULE;
        s.radius = radius;
        s.height = height;
        s.offset = offset;
        s.rotation = rotation;
        return s;
    }
    static PhysicsShape polygon(std::vector<Vector2> points) {
        PhysicsShape s;
        s.type = Type::POLYGON;
        s.points = std::move(points);
        return s;
    }
};

}  // namespace eng
