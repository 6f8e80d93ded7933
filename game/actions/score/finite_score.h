#pragma once

#include "game/core/score_value.h"

namespace game {

/// `ScoreValue::finite`, with the common case inline: a settled score and every share of it pass
/// through the clamp several times a hit, and nearly always already lie inside it.
inline double finite_score(double value) {
    if (value >= -ScoreValue::MAX_VALUE && value <= ScoreValue::MAX_VALUE) {
        return value;
    }
    return ScoreValue::finite(value);  // NaN and the values beyond the bounds
}

}  // namespace game
