#include "engine/time/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::EaseType;
using eng::Easing;
using eng::TransitionType;

TEST(Easing, EveryCurveLandsExactlyOnItsEnds) {
    const TransitionType all[] = {TransitionType::LINEAR,  TransitionType::SINE,  TransitionType::QUAD,
                                  TransitionType::CUBIC,   TransitionType::QUART, TransitionType::QUINT,
                                  TransitionType::EXPO,    TransitionType::CIRC,  TransitionType::BACK,
                                  TransitionType::ELASTIC, TransitionType::BOUNCE};
    for (TransitionType trans : all) {
        for (EaseType ease : {EaseType::IN, EaseType::OUT, EaseType::IN_OUT}) {
            EXPECT_EQ(Easing::apply(trans, ease, 0.0), 0.0);
            EXPECT_EQ(Easing::apply(trans, ease, 1.0), 1.0);
            EXPECT_EQ(Easing::apply(trans, ease, -0.5), 0.0);
            EXPECT_EQ(Easing::apply(trans, ease, 2.0), 1.0);
            EXPECT_EQ(Easing::apply(trans, ease, std::nan("")), 0.0);
        }
    }
}

TEST(Easing, KnownPointsOfTheCurves) {
    struct Case {
        TransitionType trans;
        EaseType ease;
        double t;
        double expected;
    };
    const Case cases[] = {
        {TransitionType::LINEAR, EaseType::IN, 0.3, 0.3},
        {TransitionType::QUAD, EaseType::IN, 0.5, 0.25},
        {TransitionType::QUAD, EaseType::OUT, 0.5, 0.75},
        {TransitionType::CUBIC, EaseType::IN, 0.5, 0.125},
        {TransitionType::CUBIC, EaseType::OUT, 0.5, 0.875},
        {TransitionType::CUBIC, EaseType::IN_OUT, 0.5, 0.5},
        {TransitionType::SINE, EaseType::IN_OUT, 0.5, 0.5},
        {TransitionType::QUINT, EaseType::IN, 0.5, 0.03125},
        {TransitionType::EXPO, EaseType::OUT, 0.5, 1.0 - std::pow(2.0, -5.0)},
        {TransitionType::BOUNCE, EaseType::OUT, 0.5, 0.765625},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::apply(c.trans, c.ease, c.t), c.expected, 1e-6)
            << static_cast<int>(c.trans) << "/" << static_cast<int>(c.ease);
    }
    // BACK overshoots: below 0 early when easing in, above 1 late when easing out.
    EXPECT_LT(Easing::apply(TransitionType::BACK, EaseType::IN, 0.2), 0.0);
    EXPECT_GT(Easing::apply(TransitionType::BACK, EaseType::OUT, 0.8), 1.0);
}

}  // namespace
