#pragma once

#include "engine/core/math.h"

namespace game {

/// The colour grade of a bucket card by its score: deep negative (s <= -2), negative (below 0),
/// positive (0 up to below 8) and jackpot (8 or more). A value.
struct BucketGrade {
    enum class Kind { DEEP_NEGATIVE, NEGATIVE, POSITIVE, JACKPOT };

    static constexpr double JACKPOT_MIN = 8.0;
    static constexpr double NEGATIVE_DEEP_MAX = -2.0;

    Kind kind = Kind::POSITIVE;
    eng::Color tint;
    double saturation = 1.0;
    double brightness = 1.0;
    double tint_strength = 0.0;

    static BucketGrade for_score(double score);
};

}  // namespace game
