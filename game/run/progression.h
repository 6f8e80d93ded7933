#pragma once

#include <array>
#include <cstdint>

namespace game {

/// The score target of every level and round, and the cap on cash earned inside a round.
/// Stateless. Levels and rounds that come from outside (a damaged save, a scenario) are clamped
/// before they index the tables: a level outside 1..MAX_LEVEL counts as the nearest of the two,
/// a round outside 1..5 as the nearest of 1 and 5.
class Progression {
public:
    /// The blind of levels 1 to 8.
    static constexpr std::array<double, 8> BASE_AMOUNTS = {30.0,   125.0,   520.0,    2150.0,
                                                           9000.0, 37000.0, 155000.0, 643000.0};
    /// One per round of a level; their count is the number of rounds per level.
    static constexpr std::array<double, 5> ROUND_MULTIPLIERS = {1.0, 1.45, 2.1, 3.0, 4.2};
    static constexpr int64_t ROUNDS_PER_LEVEL = static_cast<int64_t>(ROUND_MULTIPLIERS.size());
    static constexpr double ENDLESS_BASE_AMOUNT = 2700000.0;
    static constexpr double ENDLESS_BASE_MULTIPLIER = 5.0;
    static constexpr double ENDLESS_GROWTH_FACTOR = 3.2;
    static constexpr double CASH_CAP_FLOOR = 8.0;
    static constexpr double CASH_CAP_CEILING = 30.0;
    static constexpr double CASH_CAP_DECAY = 0.85;
    /// Far past the level where the blind reaches its ceiling, and far below where level + n could
    /// overflow anywhere a level is counted on.
    static constexpr int64_t MAX_LEVEL = 1000000;

    Progression() = delete;

    /// Level clamped to 1..MAX_LEVEL.
    static int64_t clamp_level(int64_t current_level);
    /// Round clamped to 1..ROUNDS_PER_LEVEL.
    static int64_t clamp_round(int64_t level_round);

    /// The blind of a level; beyond level 8 it grows by 5 x 3.2^k per level and stays at 1e300
    /// once it gets there.
    static double get_blind_amount(int64_t current_level);
    /// The score target: blind x round multiplier, rounded half away from zero, finite.
    static double get_level_amount(int64_t current_level, int64_t level_round);
    /// 8 + 22 x (1 - 0.85^max(level, 0)).
    static double get_round_cash_cap_base(int64_t current_level);
    /// The base plus the run's cash-cap bonus (a negative bonus counts as 0).
    static double get_round_cash_cap(int64_t current_level, double bonus = 0.0);
};

}  // namespace game
