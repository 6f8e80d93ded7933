#include "game/run/progression.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "game/core/score_value.h"

namespace game {

int64_t Progression::clamp_level(int64_t current_level) {
    return std::clamp<int64_t>(current_level, 1, MAX_LEVEL);
}

int64_t Progression::clamp_round(int64_t level_round) {
    return std::clamp<int64_t>(level_round, 1, ROUNDS_PER_LEVEL);
}

double Progression::get_blind_amount(int64_t current_level) {
    const int64_t level = clamp_level(current_level);
    if (level <= static_cast<int64_t>(BASE_AMOUNTS.size())) {
        return BASE_AMOUNTS[static_cast<size_t>(level - 1)];
    }
    double amount = ENDLESS_BASE_AMOUNT;
    // A damaged save may carry an enormous level; once the blind is pinned at the maximum no
    // further step can change it, so the loop stops there instead of counting to the level.
    for (int64_t k = 1; k <= level - 9; ++k) {
        amount = ScoreValue::finite(amount * ENDLESS_BASE_MULTIPLIER *
                                    std::pow(ENDLESS_GROWTH_FACTOR, static_cast<double>(k)));
        if (amount >= ScoreValue::MAX_VALUE) {
            return ScoreValue::MAX_VALUE;
        }
    }
    return amount;
}

double Progression::get_level_amount(int64_t current_level, int64_t level_round) {
    const double multiplier = ROUND_MULTIPLIERS[static_cast<size_t>(clamp_round(level_round) - 1)];
    return ScoreValue::finite(eng::round_half_away(get_blind_amount(current_level) * multiplier));
}

double Progression::get_round_cash_cap_base(int64_t current_level) {
    const double level = static_cast<double>(std::max<int64_t>(current_level, 0));
    return CASH_CAP_FLOOR + (CASH_CAP_CEILING - CASH_CAP_FLOOR) * (1.0 - std::pow(CASH_CAP_DECAY, level));
}

double Progression::get_round_cash_cap(int64_t current_level, double bonus) {
    return get_round_cash_cap_base(current_level) + std::max(bonus, 0.0);
}

}  // namespace game
