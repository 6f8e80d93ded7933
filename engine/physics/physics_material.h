#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

/// The surface of a body: how much it bounces and how much it grips. Every body has one; the
/// values of the two bodies in a contact are mixed afresh before each solve (see `mix_*`), so a
/// bounce changed in the middle of a roll applies to contacts that already exist.
struct PhysicsMaterial {
    double bounce = 0.0;    ///< 0..1, clamped on every write
    double friction = 1.0;  ///< 0 or more

    /// Restitution of a contact: the livelier of the two surfaces. A dead peg never deadens a
    /// lively ball, and a ball whose bounce a rule lowered still bounces off a lively bumper.
    static double mix_bounce(double a, double b) { return std::clamp(std::max(a, b), 0.0, 1.0); }
    /// Friction of a contact: the geometric mean, so either surface at 0 makes the contact slick.
    static double mix_friction(double a, double b) { return std::sqrt(std::max(a, 0.0) * std::max(b, 0.0)); }
};

}  // namespace eng
