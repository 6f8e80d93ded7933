#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace game {

/// An outline for the pictures the game draws in code: a signed distance field (negative
/// inside, in the canvas's design units) and the box it can cover. Shapes combine by union,
/// cut and overlap, so a picture is written as a few lines of geometry and painted at whatever
/// resolution it is shown (`PictureCanvas`). Immutable and cheap to copy: combined shapes share
/// their parts.
class PictureShape {
public:
    using Field = std::function<double(eng::Vector2)>;

    /// `bounds` must hold every point whose distance is below zero.
    PictureShape(Field field, eng::Rect bounds);

    static PictureShape circle(eng::Vector2 centre, double radius);
    /// An ellipse with the given half axes, turned by `angle` radians (clockwise on screen).
    static PictureShape ellipse(eng::Vector2 centre, eng::Vector2 radii, double angle = 0.0);
    /// A rectangle of `half_size` about its centre with rounded corners, turned by `angle`.
    static PictureShape box(eng::Vector2 centre, eng::Vector2 half_size, double corner = 0.0,
                            double angle = 0.0);
    /// A stroke from `a` to `b` with round ends.
    static PictureShape segment(eng::Vector2 a, eng::Vector2 b, double width);
    /// Connected strokes with round joints and ends.
    static PictureShape polyline(const std::vector<eng::Vector2>& points, double width);
    /// A closed polygon; inside by the even-odd rule.
    static PictureShape polygon(std::vector<eng::Vector2> points);
    /// A star of `points` tips on radius `outer`, notches on `inner`; the first tip at `angle`.
    static PictureShape star(eng::Vector2 centre, int points, double outer, double inner,
                             double angle = -eng::PI / 2.0);
    /// A band of `width` centred on the circle of `radius`.
    static PictureShape ring(eng::Vector2 centre, double radius, double width);
    /// Part of a ring from angle `from` to `to` (radians, clockwise on screen), with round ends.
    static PictureShape arc(eng::Vector2 centre, double radius, double from, double to, double width);

    /// Inside either.
    PictureShape operator|(const PictureShape& other) const;
    /// Inside this and outside `other`.
    PictureShape operator-(const PictureShape& other) const;
    /// Inside both.
    PictureShape operator&(const PictureShape& other) const;
    /// Grown outwards by `by` units (shrunk when negative); corners round off.
    PictureShape grown(double by) const;
    /// The band of `width` centred on this shape's edge.
    PictureShape outline(double width) const;
    /// The same shape moved by `offset`.
    PictureShape moved(eng::Vector2 offset) const;

    double distance(eng::Vector2 point) const { return (*_field)(point); }
    const eng::Rect& bounds() const { return _bounds; }

private:
    std::shared_ptr<const Field> _field;
    eng::Rect _bounds;
};

}  // namespace game
