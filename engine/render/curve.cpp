/*
 * Keeps control points in offset order as they are added, so sampling can find the two around an
 * offset by binary search and blend linearly between them.
 */
#include "engine/render/curve.h"

#include <algorithm>

namespace eng {

Curve::Curve(std::initializer_list<Point> points) {
    for (const Point& p : points) {
        add_point(p.offset, p.value);
    }
}

void Curve::add_point(double offset, double value) {
    // Equal offsets go in after those already there, so two points at 0.5 with values 1 then 0
    // make a step that reads 0 at exactly 0.5.
    auto at = std::upper_bound(_points.begin(), _points.end(), offset,
                               [](double o, const Point& p) { return o < p.offset; });
    _points.insert(at, Point{offset, value});
}

double Curve::sample(double offset) const {
    if (_points.empty()) {
        return 1.0;
    }
    if (offset <= _points.front().offset) {
        return _points.front().value;
    }
    if (offset >= _points.back().offset) {
        return _points.back().value;
    }
    // The end checks above leave `offset` strictly between the first and last points, so `hi` is a
    // real point with one before it.
    auto hi = std::upper_bound(_points.begin(), _points.end(), offset,
                               [](double o, const Point& p) { return o < p.offset; });
    auto lo = hi - 1;
    const double span = hi->offset - lo->offset;
    const double t = span > 0.0 ? (offset - lo->offset) / span : 0.0;
    return lo->value + (hi->value - lo->value) * t;
}

}  // namespace eng
