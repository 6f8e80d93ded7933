#pragma once

namespace eng {

/// The curve families a tween track may follow.
enum class EaseCurve { LINEAR, SINE, QUAD, CUBIC, QUART, QUINT, EXPO, CIRC, BACK, ELASTIC, BOUNCE };

/// Which end of the curve is shaped: IN accelerates from the start, OUT decelerates into the end.
enum class EaseDirection { IN, OUT, IN_OUT };

/// Maps a linear progress 0..1 to an eased progress. Stateless; usable from anywhere.
class Easing {
public:
    /// `t` is clamped to 0..1; the result is exactly 0 at t <= 0 and exactly 1 at t >= 1, so a
    /// track always lands on its final value. BACK and ELASTIC overshoot in between.
    static double apply(EaseCurve trans, EaseDirection ease, double t);
};

}  // namespace eng
