/*
 * Pins the numbers Progression returns: the score target per level and round, the steep growth
 * from level 9 on, and the cash cap per round. The calls are static and take plain numbers, so the
 * tests share no state and need no set-up.
 */
#include "game/run/progression.h"

#include <gtest/gtest.h>

#include "game/core/score_value.h"

namespace game {
namespace {

TEST(ProgressionTest, TargetsOfTheFirstTwoLevelsRoundHalvesAwayFromZero) {
    // Indexed by level, then round. 63 / 30 is 2.1, and 2.1 * 125 is 262.5, so the 263 is the
    // entry that tells rounding away from zero from rounding to even.
    const double expected[2][5] = {{30, 44, 63, 90, 126}, {125, 181, 263, 375, 525}};
    for (int level = 1; level <= 2; ++level) {
        for (int round = 1; round <= 5; ++round) {
            EXPECT_DOUBLE_EQ(Progression::get_level_amount(level, round), expected[level - 1][round - 1])
                << "level " << level << " round " << round;
        }
    }
}

TEST(ProgressionTest, EndlessBlindGrowsPerLevelAndStopsAtTheMaximum) {
    EXPECT_DOUBLE_EQ(Progression::get_blind_amount(8), 643000.0);
    EXPECT_DOUBLE_EQ(Progression::get_blind_amount(9), 2700000.0);
    EXPECT_DOUBLE_EQ(Progression::get_blind_amount(10), 2700000.0 * 5.0 * 3.2);
    // The growth factor itself grows by 3.2 per level: 16 at level 10, then 51.2 at level 11.
    EXPECT_DOUBLE_EQ(Progression::get_blind_amount(11), 2700000.0 * 5.0 * 3.2 * 5.0 * 3.2 * 3.2);
    EXPECT_LT(Progression::get_blind_amount(41), ScoreValue::MAX_VALUE);
    EXPECT_DOUBLE_EQ(Progression::get_blind_amount(42), ScoreValue::MAX_VALUE);
    EXPECT_DOUBLE_EQ(Progression::get_level_amount(60, 5), ScoreValue::MAX_VALUE);
    // A damaged save's level must neither hang the loop nor overflow.
    EXPECT_DOUBLE_EQ(Progression::get_blind_amount(INT64_MAX), ScoreValue::MAX_VALUE);
}

TEST(ProgressionTest, LevelAndRoundFromOutsideAreClampedBeforeIndexing) {
    struct Case {
        int64_t level;
        int64_t round;
        double target;
    };
    // Levels below 1 read as level 1, and rounds are held to 1 to 5, so {1, 6} gives round 5's
    // 126.
    const Case cases[] = {{0, 1, 30}, {-7, 2, 44}, {1, 0, 30}, {1, -3, 30}, {1, 6, 126}, {2, INT64_MAX, 525}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Progression::get_level_amount(c.level, c.round), c.target)
            << "level " << c.level << " round " << c.round;
    }
}

TEST(ProgressionTest, RoundCashCapApproachesThirtyAndAddsOnlyAPositiveBonus) {
    // The expected caps fit 30 - 22 * 0.85^n: 18.7 short of 30 at round 1, 15.895 short at round
    // 2.
    EXPECT_NEAR(Progression::get_round_cash_cap(1), 11.3, 1e-9);
    EXPECT_NEAR(Progression::get_round_cash_cap(2), 14.105, 1e-9);
    EXPECT_NEAR(Progression::get_round_cash_cap(5), 20.238, 1e-3);
    EXPECT_NEAR(Progression::get_round_cash_cap(10), 25.669, 1e-3);
    EXPECT_LT(Progression::get_round_cash_cap(200), 30.0 + 1e-9);
    EXPECT_DOUBLE_EQ(Progression::get_round_cash_cap_base(0), 8.0);
    EXPECT_DOUBLE_EQ(Progression::get_round_cash_cap_base(-4), 8.0);
    EXPECT_NEAR(Progression::get_round_cash_cap(1, 2.5), 13.8, 1e-9);
    EXPECT_NEAR(Progression::get_round_cash_cap(1, -5.0), 11.3, 1e-9);
}

}  // namespace
}  // namespace game
