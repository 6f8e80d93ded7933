#pragma once

#include <initializer_list>
#include <vector>

namespace eng {

/// A piecewise-linear curve over 0..1 (a line's width along its length, a particle's size over its
/// life). Points are kept sorted by offset; outside the first and last point the end values hold.
class Curve {
public:
    struct Point {
        double offset = 0.0;
        double value = 0.0;
    };

    Curve() = default;
    /// A constant curve.
    explicit Curve(double value) { add_point(0.0, value); }
    Curve(std::initializer_list<Point> points);

    void add_point(double offset, double value);
    void clear() { _points.clear(); }
    bool empty() const { return _points.empty(); }
    const std::vector<Point>& points() const { return _points; }
    /// 1.0 for an empty curve, so an unset curve changes nothing it multiplies.
    double sample(double offset) const;

private:
    std::vector<Point> _points;
};

}  // namespace eng
