/*
 * Turns linear progress into eased progress with the curves of the tweeny library. Easing::apply
 * pins the ends and selects a curve family, then pick chooses its in, out or in-out form and runs
 * it from 0.0 to 1.0, so the result is a plain blend factor.
 */
#include "engine/time/easing.h"

#include <tweeny/easing.h>

namespace eng {

namespace {

template <typename In, typename Out, typename InOut>
double pick(EaseDirection ease, float t, In in, Out out, InOut in_out) {
    switch (ease) {
        case EaseDirection::IN:
            // The template keyword is required because the type of the curve object is a template
            // parameter; without it the angle bracket would parse as less-than.
            return in.template run<double>(t, 0.0, 1.0);
        case EaseDirection::OUT:
            return out.template run<double>(t, 0.0, 1.0);
        case EaseDirection::IN_OUT:
            return in_out.template run<double>(t, 0.0, 1.0);
    }
    return t;
}

}  // namespace

double Easing::apply(EaseCurve trans, EaseDirection ease, double t) {
    // The curve's own end points are not exact in float for every family (exponential stops
    // at 0.999...), so the ends are pinned here and only the inside goes through the curve.
    if (!(t > 0.0)) {
        // NaN ends up here too, since it is not greater than 0, and so does not reach a curve.
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    const float p = static_cast<float>(t);
    using E = tweeny::easing;
    switch (trans) {
        case EaseCurve::LINEAR:
            // Returns the double itself, so linear progress skips the rounding to float that the
            // other families go through.
            return t;
        case EaseCurve::SINE:
            return pick(ease, p, E::sinusoidalIn, E::sinusoidalOut, E::sinusoidalInOut);
        case EaseCurve::QUAD:
            return pick(ease, p, E::quadraticIn, E::quadraticOut, E::quadraticInOut);
        case EaseCurve::CUBIC:
            return pick(ease, p, E::cubicIn, E::cubicOut, E::cubicInOut);
        case EaseCurve::QUART:
            return pick(ease, p, E::quarticIn, E::quarticOut, E::quarticInOut);
        case EaseCurve::QUINT:
            return pick(ease, p, E::quinticIn, E::quinticOut, E::quinticInOut);
        case EaseCurve::EXPO:
            return pick(ease, p, E::exponentialIn, E::exponentialOut, E::exponentialInOut);
        case EaseCurve::CIRC:
            return pick(ease, p, E::circularIn, E::circularOut, E::circularInOut);
        case EaseCurve::BACK:
            return pick(ease, p, E::backIn, E::backOut, E::backInOut);
        case EaseCurve::ELASTIC:
            return pick(ease, p, E::elasticIn, E::elasticOut, E::elasticInOut);
        case EaseCurve::BOUNCE:
            return pick(ease, p, E::bounceIn, E::bounceOut, E::bounceInOut);
    }
    // Reached just for a value outside the enum, which then behaves as linear.
    return t;
}

}  // namespace eng
