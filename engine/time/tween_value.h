#pragma once

#include <array>

#include "engine/core/math.h"

namespace eng {

/// A number, a vector or a colour as up to four doubles, so one tween track can animate any of
/// them. Plain value.
struct TweenValue {
    std::array<double, 4> v{0.0, 0.0, 0.0, 0.0};
    int count = 1;

    TweenValue() = default;
    TweenValue(double x) : v{x, 0.0, 0.0, 0.0}, count(1) {}
    TweenValue(Vector2 p) : v{p.x, p.y, 0.0, 0.0}, count(2) {}
    TweenValue(Color c) : v{c.r, c.g, c.b, c.a}, count(4) {}

    double as_double() const { return v[0]; }
    Vector2 as_vector2() const { return {v[0], v[1]}; }
    Color as_color() const {
        return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                static_cast<float>(v[3])};
    }

    TweenValue operator+(const TweenValue& o) const {
        TweenValue r = *this;
        for (int i = 0; i < 4; ++i) {
            r.v[i] += o.v[i];
        }
        return r;
    }
    TweenValue operator-(const TweenValue& o) const {
        TweenValue r = *this;
        for (int i = 0; i < 4; ++i) {
            r.v[i] -= o.v[i];
        }
        return r;
    }
    TweenValue operator*(double s) const {
        TweenValue r = *this;
        for (int i = 0; i < 4; ++i) {
            r.v[i] *= s;
        }
        return r;
    }
};

}  // namespace eng
