#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// Ear-clipping triangulation of simple polygons, convex or concave, either winding. GPU-free.
class Triangulator {
public:
    /// Indices into `points`, three per triangle; empty when the polygon has fewer than three
    /// points, no area, or cannot be cut (self-intersecting input).
    static std::vector<uint32_t> triangulate(std::span<const Vector2> points);
    /// Twice the signed area: positive for clockwise on screen (y down).
    static double signed_area(std::span<const Vector2> points);
};

}  // namespace eng
