/*
 * Pins down the easing functions that map progress 0..1 to a blend factor. One test holds the
 * limits for every listed curve and direction, the other compares chosen points with values worked
 * out by hand.
 */
#include "engine/time/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::EaseCurve;
using eng::EaseDirection;
using eng::Easing;

TEST(Easing, EveryCurveLandsExactlyOnItsEnds) {
    const EaseCurve all[] = {EaseCurve::LINEAR, EaseCurve::SINE,    EaseCurve::QUAD,  EaseCurve::CUBIC,
                             EaseCurve::QUART,  EaseCurve::QUINT,   EaseCurve::EXPO,  EaseCurve::CIRC,
                             EaseCurve::BACK,   EaseCurve::ELASTIC, EaseCurve::BOUNCE};
    for (EaseCurve trans : all) {
        for (EaseDirection ease : {EaseDirection::IN, EaseDirection::OUT, EaseDirection::IN_OUT}) {
            // Compared exactly, since a formula may miss its ends: 1 - 2^(-10t), which fits the
            // EXPO value tested below, gives about 0.999 at t = 1.
            EXPECT_EQ(Easing::apply(trans, ease, 0.0), 0.0);
            EXPECT_EQ(Easing::apply(trans, ease, 1.0), 1.0);
            EXPECT_EQ(Easing::apply(trans, ease, -0.5), 0.0);
            EXPECT_EQ(Easing::apply(trans, ease, 2.0), 1.0);
            // NaN fails every ordered comparison, so a plain range check would let it through; it
            // must map to 0.
            EXPECT_EQ(Easing::apply(trans, ease, std::nan("")), 0.0);
        }
    }
}

TEST(Easing, KnownPointsOfTheCurves) {
    struct Case {
        EaseCurve trans;
        EaseDirection ease;
        double t;
        double expected;
    };
    const Case cases[] = {
        {EaseCurve::LINEAR, EaseDirection::IN, 0.3, 0.3},
        {EaseCurve::QUAD, EaseDirection::IN, 0.5, 0.25},
        {EaseCurve::QUAD, EaseDirection::OUT, 0.5, 0.75},
        {EaseCurve::CUBIC, EaseDirection::IN, 0.5, 0.125},
        {EaseCurve::CUBIC, EaseDirection::OUT, 0.5, 0.875},
        {EaseCurve::CUBIC, EaseDirection::IN_OUT, 0.5, 0.5},
        {EaseCurve::SINE, EaseDirection::IN_OUT, 0.5, 0.5},
        {EaseCurve::QUINT, EaseDirection::IN, 0.5, 0.03125},
        {EaseCurve::EXPO, EaseDirection::OUT, 0.5, 1.0 - std::pow(2.0, -5.0)},
        {EaseCurve::BOUNCE, EaseDirection::OUT, 0.5, 0.765625},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::apply(c.trans, c.ease, c.t), c.expected, 1e-6)
            << static_cast<int>(c.trans) << "/" << static_cast<int>(c.ease);
    }
    // BACK overshoots: below 0 early when easing in, above 1 late when easing out.
    EXPECT_LT(Easing::apply(EaseCurve::BACK, EaseDirection::IN, 0.2), 0.0);
    EXPECT_GT(Easing::apply(EaseCurve::BACK, EaseDirection::OUT, 0.8), 1.0);
}

}  // namespace
