/*
 * Supplies the value types for 2D geometry and colour, plus small scalar helpers, nearly all
 * inline. Vector2 is the base that Rect and Transform are built from, and a Transform maps points,
 * directions and whole rectangles from one space to another. Geometry uses doubles and colours use
 * floats. Angles are in radians, and with y down a positive angle turns clockwise on screen.
 * Operations return new values, except the compound assignments, which change the vector in place.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

/// A 2D vector in pixels (y down) unless a caller says otherwise.
struct Vector2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vector2() = default;
    constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}

    /// The "no position" marker used across the game: (+inf, +inf).
    static constexpr Vector2 unset() {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
    // Both components must be +inf; one infinite component or a negative infinity does not count.
    // Test this before doing arithmetic, since subtracting one marker from another gives NaN,
    // which no longer reads as unset.
    bool is_unset() const { return std::isinf(x) && x > 0 && std::isinf(y) && y > 0; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison with no tolerance, so computed positions that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vector2& o) const = default;

    double length() const { return std::hypot(x, y); }
    // Avoids the square root, which is enough for comparing two distances.
    constexpr double length_squared() const { return x * x + y * y; }
    double distance_to(Vector2 o) const { return (o - *this).length(); }
    constexpr double dot(Vector2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies clockwise of this vector on screen: (1, 0) cross (0, 1) is 1. Zero
    // means the two are parallel or one is zero.
    constexpr double cross(Vector2 o) const { return x * o.y - y * o.x; }
    double angle() const { return std::atan2(y, x); }
    Vector2 normalized() const {
        const double len = length();
        // The zero vector has no direction and stays zero instead of dividing by zero.
        return len > 0.0 ? Vector2{x / len, y / len} : Vector2{};
    }
    // Turning (1, 0) by PI / 2 gives (0, 1) up to rounding, which points down the screen.
    Vector2 rotated(double radians) const {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    static Vector2 from_angle(double radians) { return {std::cos(radians), std::sin(radians)}; }
    // `t` is not clamped, so values outside 0..1 continue along the line past either end.
    constexpr Vector2 lerp(Vector2 to, double t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
};

inline constexpr Vector2 operator*(double s, Vector2 v) {
    return v * s;
}

/// Linear RGBA colour, components nominally 0..1 (tint may go above 1).
struct Color {
    // The default is opaque white, which leaves a colour unchanged when multiplied with it.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color& o) const = default;

    /// Parses "#RGB", "#RRGGBB" or "#RRGGBBAA" (the '#' optional); returns `fallback` on bad input.
    static Color from_html(const char* text, Color fallback);
    static Color from_html(const char* text);
    static Color from_rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color from_hsv(float h, float s, float v, float a = 1.0f);

    // Products are not clamped, so a tint component above 1 can brighten past 1.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color lerp(const Color& to, float t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    /// "#RRGGBB" or "#RRGGBBAA" when alpha is below 1.
    void to_html(char out[10], bool with_alpha) const;
};

/// Axis-aligned rectangle: position is the top-left corner.
struct Rect {
    Vector2 position;
    Vector2 size;

    constexpr Rect() = default;
    constexpr Rect(Vector2 p, Vector2 s) : position(p), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : position(x, y), size(w, h) {}
    constexpr bool operator==(const Rect& o) const = default;

    constexpr Vector2 end() const { return position + size; }
    constexpr Vector2 center() const { return position + size * 0.5; }
    // The left and top edges are inside, the right and bottom are not: a 10 by 10 rectangle at the
    // origin holds (0, 0) but not (10, 5). Rectangles laid side by side therefore never both claim
    // a point on their shared edge.
    constexpr bool has_point(Vector2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    // Strict comparisons mean that rectangles which merely touch do not intersect.
    constexpr bool intersects(const Rect& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    Rect intersection(const Rect& o) const {
        const double x0 = std::fmax(position.x, o.position.x);
        const double y0 = std::fmax(position.y, o.position.y);
        const double x1 = std::fmin(position.x + size.x, o.position.x + o.size.x);
        const double y1 = std::fmin(position.y + size.y, o.position.y + o.size.y);
        // Disjoint or touching rectangles give a zero size here, never a negative one.
        if (x1 <= x0 || y1 <= y0) {
            return Rect(x0, y0, 0, 0);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Moves every side outwards by `by`, so the centre stays put: (10, 10, 20, 20) grown by 5 is
    // (5, 5, 30, 30). A negative value shrinks, and shrinking by more than half a side makes that
    // size negative.
    constexpr Rect grown(double by) const {
        return {position - Vector2(by, by), size + Vector2(by * 2, by * 2)};
    }
};

/// 2D affine transform: columns x, y (basis) and origin. Applies as basis * p + origin.
struct Transform {
    Vector2 x{1.0, 0.0};
    Vector2 y{0.0, 1.0};
    Vector2 origin{0.0, 0.0};

    constexpr Transform() = default;
    constexpr Transform(Vector2 x_, Vector2 y_, Vector2 o) : x(x_), y(y_), origin(o) {}

    /// Translation, then rotation (radians, clockwise on screen with y down), then scale.
    static Transform from_parts(Vector2 position, double rotation, Vector2 scale) {
        const double c = std::cos(rotation);
        const double s = std::sin(rotation);
        // A point is scaled first, then rotated, then moved. With scale (2, 1), a quarter turn and
        // position (10, 0), the point (1, 0) goes to (2, 0), then (0, 2), then (10, 2).
        return {Vector2(c * scale.x, s * scale.x), Vector2(-s * scale.y, c * scale.y), position};
    }

    constexpr Vector2 xform(Vector2 p) const {
        return {x.x * p.x + y.x * p.y + origin.x, x.y * p.x + y.y * p.y + origin.y};
    }
    // Leaves out the origin, for directions and offsets, which must not shift when the transform
    // moves.
    constexpr Vector2 basis_xform(Vector2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    /// The screen-aligned box around `r` once transformed (all four corners, so rotation counts).
    constexpr Rect xform_bounds(const Rect& r) const {
        const Vector2 corners[4] = {xform(r.position), xform(r.position + Vector2(r.size.x, 0)),
                                    xform(r.end()), xform(r.position + Vector2(0, r.size.y))};
        // The box starts at a real corner, not at zero, which might lie outside the shape. A (0,
        // 0, 4, 2) rectangle given a quarter turn becomes (-2, 0, 2, 4).
        double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (const Vector2& c : corners) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The right-hand transform applies first: (a * b).xform(p) equals a.xform(b.xform(p)), apart
    // from rounding. Only the origin goes through the full xform, as the columns are directions.
    constexpr Transform operator*(const Transform& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }
    Transform affine_inverse() const {
        const double det = determinant();
        // A basis flattened to a line or point has no inverse; the zero factor then yields a
        // transform that sends every point to the origin.
        const double inv = det != 0.0 ? 1.0 / det : 0.0;
        Transform t({y.y * inv, -x.y * inv}, {-y.x * inv, x.x * inv}, {});
        // Needs the inverted basis already in `t`. For scale 2 and origin (10, 0) the new origin
        // is (-5, 0), so (12, 0) maps back to 6 - 5 = 1 on x.
        t.origin = -t.basis_xform(origin);
        return t;
    }
    Vector2 get_scale() const {
        // A mirrored basis does not show which axis was flipped, so the sign goes to y. Scale (-2,
        // 3) reads back as (2, -3) with get_rotation half a turn off, and the two together still
        // describe the same basis.
        const double sign = determinant() < 0.0 ? -1.0 : 1.0;
        return {x.length(), sign * y.length()};
    }
    double get_rotation() const { return std::atan2(x.y, x.x); }
    constexpr Vector2 get_origin() const { return origin; }
    constexpr bool operator==(const Transform& o) const = default;
};

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 2.0 * PI;

inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
// Expects lo <= hi. NaN fails both comparisons and is returned unchanged.
inline double clamp(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline double deg_to_rad(double d) {
    return d * PI / 180.0;
}
inline double rad_to_deg(double r) {
    return r * 180.0 / PI;
}

/// Approximate equality used throughout the game: |a-b| < 0.00001 * max(1, |a|).
inline bool is_equal_approx(double a, double b) {
    // Needed for equal infinities, whose difference is NaN and would fail the test below.
    if (a == b) {
        return true;
    }
    // The tolerance grows with `a` alone: around 1000000 it is 10, while for magnitudes up to 1 it
    // stays at 0.00001.
    const double tolerance = 0.00001 * std::fmax(1.0, std::fabs(a));
    return std::fabs(a - b) < tolerance;
}

/// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3), unlike banker's rounding.
inline double round_half_away(double v) {
    return std::round(v);
}

}  // namespace eng
