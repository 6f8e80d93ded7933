/*
 * Cuts a polygon outline into triangles by repeatedly removing a corner whose triangle holds no
 * other remaining vertex. The sign of the area tells the winding first, so that one convexity test
 * serves both directions. The loop works on a shrinking list of indices and leaves the points
 * untouched; every triangle refers to the caller's array.
 */
#include "engine/render/triangulator.h"

#include <cmath>

namespace eng {

namespace {

// The three cross products tell on which side of each edge `p` lies; mixed signs mean outside.
// Zero counts as neither sign, so a point on an edge or corner is inside, and the test works for
// either winding.
bool point_in_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const double d1 = (b - a).cross(p - a);
    const double d2 = (c - b).cross(p - b);
    const double d3 = (a - c).cross(p - c);
    const bool has_neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool has_pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(has_neg && has_pos);
}

}  // namespace

double Triangulator::signed_area(std::span<const Vector2> points) {
    double area = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo closes the outline from the last point to the first. The square (0,0), (1,0),
        // (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, twice its area.
        area += points[i].cross(points[(i + 1) % points.size()]);
    }
    return area;
}

std::vector<uint32_t> Triangulator::triangulate(std::span<const Vector2> points) {
    std::vector<uint32_t> out;
    const size_t n = points.size();
    if (n < 3) {
        return out;
    }
    const double area = signed_area(points);
    if (std::fabs(area) < 1e-9) {
        return out;
    }
    const double winding = area > 0 ? 1.0 : -1.0;
    std::vector<uint32_t> remaining(n);
    for (size_t i = 0; i < n; ++i) {
        remaining[i] = static_cast<uint32_t>(i);
    }
    out.reserve((n - 2) * 3);
    size_t guard = 0;
    size_t i = 0;
    while (remaining.size() > 3) {
        const size_t m = remaining.size();
        const uint32_t ia = remaining[(i + m - 1) % m];
        const uint32_t ib = remaining[i % m];
        const uint32_t ic = remaining[(i + 1) % m];
        const Vector2 a = points[ia], b = points[ib], c = points[ic];
        // Multiplying by the winding makes a convex corner positive in both directions. Reflex and
        // straight corners fail here and skip the vertex scan.
        bool ear = (b - a).cross(c - b) * winding > 1e-12;
        for (size_t k = 0; ear && k < m; ++k) {
            const uint32_t ip = remaining[k];
            if (ip == ia || ip == ib || ip == ic) {
                continue;
            }
            if (point_in_triangle(points[ip], a, b, c)) {
                ear = false;
            }
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<long>(i % m));
            guard = 0;
            // The index now names the vertex after the removed one; it wraps to 0 when the last
            // was removed.
            i = i % remaining.size();
        } else {
            i = (i + 1) % m;
            // Counts failures in a row and is reset by each cut. Past m, every remaining corner
            // has been tried against the same list, so going on would loop forever.
            if (++guard > m) {
                // No ear in a whole loop. A vertex on a straight edge adds nothing and can be dropped;
                // otherwise the outline crosses itself: draw nothing rather than garbage.
                bool dropped = false;
                for (size_t k = 0; k < m; ++k) {
                    const Vector2 p0 = points[remaining[(k + m - 1) % m]];
                    const Vector2 p1 = points[remaining[k]];
                    const Vector2 p2 = points[remaining[(k + 1) % m]];
                    // Zero also results when two neighbouring points coincide. Dropping a vertex
                    // emits no triangle, so the output can hold fewer than n - 2 triangles.
                    if (std::fabs((p1 - p0).cross(p2 - p1)) <= 1e-12) {
                        remaining.erase(remaining.begin() + static_cast<long>(k));
                        dropped = true;
                        break;
                    }
                }
                if (!dropped) {
                    // Triangles cut so far are discarded too, so the caller never gets part of a
                    // shape.
                    out.clear();
                    return out;
                }
                guard = 0;
                i = 0;
            }
        }
    }
    out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

}  // namespace eng
