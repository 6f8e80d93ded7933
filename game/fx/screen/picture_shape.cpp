/*
 * Builds shapes as functions from a point to a signed distance, negative inside, each paired with
 * a bounding rectangle. The factories capture their geometry by value, and the operators wrap the
 * fields of existing shapes in a new one, so a composed shape is a tree of calls walked for each
 * point asked. Bounds may be larger than the shape but must not be smaller, since a painter that
 * trusts them would cut the picture off. Shapes are not changed after construction; combining or
 * moving them returns a new one.
 */
#include "game/fx/screen/picture_shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

eng::Rect bounds_union(const eng::Rect& a, const eng::Rect& b) {
    const eng::Vector2 start(std::min(a.position.x, b.position.x), std::min(a.position.y, b.position.y));
    const eng::Vector2 end(std::max(a.end().x, b.end().x), std::max(a.end().y, b.end().y));
    return eng::Rect(start, end - start);
}

// Rectangles that do not meet give a size of zero instead of a negative one.
eng::Rect bounds_overlap(const eng::Rect& a, const eng::Rect& b) {
    const eng::Vector2 start(std::max(a.position.x, b.position.x), std::max(a.position.y, b.position.y));
    const eng::Vector2 end(std::min(a.end().x, b.end().x), std::min(a.end().y, b.end().y));
    return eng::Rect(start, eng::Vector2(std::max(0.0, end.x - start.x), std::max(0.0, end.y - start.y)));
}

eng::Rect square_around(eng::Vector2 centre, double half) {
    return eng::Rect(centre - eng::Vector2(half, half), eng::Vector2(half, half) * 2.0);
}

// Fields are asked for every pixel of every layer: plain square roots here, not the overflow-safe
// hypot of `Vector2::length`, which a picture's small coordinates never need.
double norm(eng::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Projects the point onto the segment and clamps to its ends: for (0, 0) to (10, 0) and the point
// (13, 4), t is 1.3 clamped to 1, and the result is 9 + 16 = 25. A segment of zero length counts
// as the point a. Staying squared lets callers compare many segments and take one root at the end.
double segment_distance_squared(eng::Vector2 p, eng::Vector2 a, eng::Vector2 b) {
    const eng::Vector2 ab = b - a;
    const double len2 = ab.length_squared();
    const double t = len2 > 0.0 ? std::clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).length_squared();
}

double segment_distance(eng::Vector2 p, eng::Vector2 a, eng::Vector2 b) {
    return std::sqrt(segment_distance_squared(p, a, b));
}

/// `v` turned by the angle whose cosine and sine are given: `Vector2::rotated` without its
/// cosine and sine per call.
eng::Vector2 turned(eng::Vector2 v, double c, double s) {
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

eng::Rect points_bounds(const std::vector<eng::Vector2>& points, double pad) {
    // An empty list has no front() to start from, so it yields a default rectangle.
    if (points.empty()) {
        return eng::Rect();
    }
    eng::Vector2 lo = points.front();
    eng::Vector2 hi = points.front();
    for (const eng::Vector2& p : points) {
        lo = eng::Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = eng::Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    return eng::Rect(lo, hi - lo).grown(pad);
}

}  // namespace

// The field sits behind a shared pointer to const, so copying a shape is cheap and a combined
// shape keeps its operands' fields alive after the operands are gone.
PictureShape::PictureShape(Field field, eng::Rect bounds)
    : _field(std::make_shared<const Field>(std::move(field))), _bounds(bounds) {}

PictureShape PictureShape::circle(eng::Vector2 centre, double radius) {
    return PictureShape([centre, radius](eng::Vector2 p) { return norm(p - centre) - radius; },
                        square_around(centre, radius));
}

PictureShape PictureShape::ellipse(eng::Vector2 centre, eng::Vector2 radii, double angle) {
    // Flat radii are raised to a tiny positive value because the field divides by them and by
    // their squares.
    const double rx = std::max(radii.x, 1e-6);
    const double ry = std::max(radii.y, 1e-6);
    // A close estimate of the true distance, exact on the axes; plenty for a one-pixel edge.
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    return PictureShape(
        [centre, rx, ry, c, s](eng::Vector2 p) {
            // The point is turned back by the angle instead of turning the ellipse. With radii 20
            // and 10 and the point (30, 0) in that frame, k0 is 1.5 and k1 is 0.075, giving 1.5 *
            // 0.5 / 0.075 = 10. At the exact centre k1 is 0, and the shorter radius is returned as
            // the depth.
            const eng::Vector2 q = turned(p - centre, c, s);
            const double k0 = norm({q.x / rx, q.y / ry});
            const double k1 = norm({q.x / (rx * rx), q.y / (ry * ry)});
            return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -std::min(rx, ry);
        },
        square_around(centre, std::max(rx, ry)));
}

PictureShape PictureShape::box(eng::Vector2 centre, eng::Vector2 half_size, double corner, double angle) {
    // The corner radius cannot exceed the shorter half side, where the ends become fully round.
    const double r = std::clamp(corner, 0.0, std::min(half_size.x, half_size.y));
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    return PictureShape(
        [centre, half_size, r, c, s](eng::Vector2 p) {
            const eng::Vector2 q = turned(p - centre, c, s);
            // Measures to the box shrunk by the corner radius, then subtracts that radius. With
            // half size 10 by 10 and corner 2, the point (11, 12) has dx 3 and dy 4, so it lies 5
            // - 2 = 3 outside. Inside the shrunk box the first term is 0 and the larger of the two
            // negative values gives the depth.
            const double dx = std::abs(q.x) - (half_size.x - r);
            const double dy = std::abs(q.y) - (half_size.y - r);
            return norm({std::max(dx, 0.0), std::max(dy, 0.0)}) + std::min(std::max(dx, dy), 0.0) - r;
        },
        square_around(centre, half_size.length()));
}

// Measuring to the nearest point of the line gives the stroke round caps that reach half the width
// past each end.
PictureShape PictureShape::segment(eng::Vector2 a, eng::Vector2 b, double width) {
    const double half = width * 0.5;
    return PictureShape([a, b, half](eng::Vector2 p) { return segment_distance(p, a, b) - half; },
                        points_bounds({a, b}, half));
}

PictureShape PictureShape::polyline(const std::vector<eng::Vector2>& points, double width) {
    const double half = width * 0.5;
    return PictureShape(
        [points, half](eng::Vector2 p) {
            // With no points the distance is huge everywhere, so nothing is covered.
            if (points.empty()) {
                return 1e9;
            }
            // Starting from the first point makes a single-point line a round dot. The line is not
            // closed from the last point back to the first.
            double best = (p - points.front()).length_squared();
            for (size_t i = 1; i < points.size(); ++i) {
                best = std::min(best, segment_distance_squared(p, points[i - 1], points[i]));
            }
            return std::sqrt(best) - half;
        },
        points_bounds(points, half));
}

PictureShape PictureShape::polygon(std::vector<eng::Vector2> points) {
    // Taken before the points are moved into the field, which would leave the vector unusable for
    // measuring.
    const eng::Rect bounds = points_bounds(points, 0.0);
    return PictureShape(
        [points = std::move(points)](eng::Vector2 p) {
            if (points.size() < 3) {
                return 1e9;
            }
            double best = 1e18;
            bool inside = false;
            // j starts at the last point, so the outline closes itself without the first point
            // being repeated.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const eng::Vector2 a = points[j];
                const eng::Vector2 b = points[i];
                best = std::min(best, segment_distance_squared(p, a, b));
                // Even-odd test with a ray toward larger x: each edge crossed flips the state, so
                // areas a self-crossing outline covers twice count as outside. The first condition
                // rejects horizontal edges, which keeps the division from hitting zero, and its
                // one-sided comparison counts a vertex shared by two edges consistently.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) {
                    inside = !inside;
                }
            }
            best = std::sqrt(best);
            return inside ? -best : best;
        },
        bounds);
}

PictureShape PictureShape::star(eng::Vector2 centre, int points, double outer, double inner, double angle) {
    std::vector<eng::Vector2> corners;
    // At least two tips, which gives four corners and thus a valid polygon. Corners alternate
    // between the outer and inner radius: five tips make ten corners 36 degrees apart, the first
    // tip pointing along the angle.
    const int tips = std::max(points, 2);
    for (int i = 0; i < tips * 2; ++i) {
        const double a = angle + eng::PI * i / tips;
        corners.push_back(centre + eng::Vector2::from_angle(a) * (i % 2 == 0 ? outer : inner));
    }
    return polygon(std::move(corners));
}

PictureShape PictureShape::ring(eng::Vector2 centre, double radius, double width) {
    const double half = width * 0.5;
    // The band is centred on the radius: radius 20 and width 4 cover distances 18 to 22 from the
    // centre.
    return PictureShape(
        [centre, radius, half](eng::Vector2 p) { return std::abs(norm(p - centre) - radius) - half; },
        square_around(centre, radius + half));
}

PictureShape PictureShape::arc(eng::Vector2 centre, double radius, double from, double to, double width) {
    const double half = width * 0.5;
    // The angles are in radians and to must not be smaller than from; with a negative span just
    // the two round ends would remain.
    const double span = to - from;
    const eng::Vector2 start = centre + eng::Vector2::from_angle(from) * radius;
    const eng::Vector2 end = centre + eng::Vector2::from_angle(to) * radius;
    return PictureShape(
        [centre, radius, half, from, span, start, end](eng::Vector2 p) {
            const eng::Vector2 d = p - centre;
            double a = std::atan2(d.y, d.x) - from;
            // Wraps the angle past the start into 0 up to a full turn, as fmod alone keeps the
            // sign. For an arc from 270 to 450 degrees, a point at 0 degrees becomes -270, then
            // 90, which is within the span of 180.
            a = std::fmod(std::fmod(a, eng::TAU) + eng::TAU, eng::TAU);
            if (a <= span) {
                return std::abs(norm(d) - radius) - half;
            }
            // Beyond the span the nearest part of the arc is one of its end points, which rounds
            // the ends.
            return std::min(norm(p - start), norm(p - end)) - half;
        },
        square_around(centre, radius + half));
}

PictureShape PictureShape::operator|(const PictureShape& other) const {
    auto a = _field;
    auto b = other._field;
    return PictureShape([a, b](eng::Vector2 p) { return std::min((*a)(p), (*b)(p)); },
                        bounds_union(_bounds, other._bounds));
}

PictureShape PictureShape::operator-(const PictureShape& other) const {
    auto a = _field;
    auto b = other._field;
    // Negating the second field swaps its inside and outside. A point 5 deep in the first shape
    // and 2 deep in the second gets max(-5, 2) = 2 and is cut away. Cutting cannot extend a shape,
    // so the left bounds still hold.
    return PictureShape([a, b](eng::Vector2 p) { return std::max((*a)(p), -(*b)(p)); }, _bounds);
}

PictureShape PictureShape::operator&(const PictureShape& other) const {
    auto a = _field;
    auto b = other._field;
    return PictureShape([a, b](eng::Vector2 p) { return std::max((*a)(p), (*b)(p)); },
                        bounds_overlap(_bounds, other._bounds));
}

PictureShape PictureShape::grown(double by) const {
    auto a = _field;
    // A negative amount shrinks the shape; its bounds then stay as they were, larger than needed
    // but still covering it.
    return PictureShape([a, by](eng::Vector2 p) { return (*a)(p)-by; }, _bounds.grown(std::max(by, 0.0)));
}

PictureShape PictureShape::outline(double width) const {
    auto a = _field;
    const double half = width * 0.5;
    // The stroke straddles the edge, half inside and half outside, so the bounds grow by half the
    // width only.
    return PictureShape([a, half](eng::Vector2 p) { return std::abs((*a)(p)) - half; }, _bounds.grown(half));
}

PictureShape PictureShape::moved(eng::Vector2 offset) const {
    auto a = _field;
    // Moving the shape by an offset means asking the old field about the point moved back by it.
    return PictureShape([a, offset](eng::Vector2 p) { return (*a)(p - offset); },
                        eng::Rect(_bounds.position + offset, _bounds.size));
}

}  // namespace game
