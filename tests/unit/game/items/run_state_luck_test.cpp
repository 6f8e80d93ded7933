/*
 * Checks how luck shifts random rolls, first as plain arithmetic and then as measured frequencies.
 * The tables pin the functions that turn a unit draw or a base chance into a luck-adjusted one,
 * and the sampling tests count how often the roll functions give each outcome. One test joins the
 * two halves by replaying a single draw on a copy of the generator. The rolls use the global
 * generator, so each test runs between a save and a restore of its state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/rng.h"
#include "game/items/run_state.h"

namespace {

using game::RunState;
using Dir = RunState::LuckDirection;

/// Seeds the global generator for one test and puts its old state back afterwards, so the luck
/// rolls are reproducible without disturbing whatever else draws from it.
class RunStateLuck : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is read before seeding; the other way round, TearDown would put back the test
        // seed instead of the state found here.
        _saved = eng::Rng::global().state();
        eng::Rng::global().seed(20261231);
    }
    void TearDown() override { eng::Rng::global().set_state(_saved); }

    /// The share of `samples` rolls for which `roll` is true.
    template <class Roll>
    static double share(Roll roll, int samples = 20000) {
        int hits = 0;
        for (int i = 0; i < samples; ++i) {
            hits += roll() ? 1 : 0;
        }
        // `samples` must be above zero: 0.0 / 0 gives NaN, which no expected share matches.
        return static_cast<double>(hits) / samples;
    }

private:
    eng::Rng::State _saved;
};

TEST_F(RunStateLuck, BiasBendsTheUnitDrawByClampedLuck) {
    struct Case {
        double unit;
        double luck;
        double expected;
    };
    // The values fit unit + luck / 50 * unit * (1 - unit), with luck held to -50..50. For 0.2 at
    // luck 50 that is 0.2 + 0.2 * 0.8 = 0.36. The product is zero at units 0 and 1, so luck never
    // moves the two ends.
    const Case cases[] = {
        {0.5, 0.0, 0.5},    {0.5, 50.0, 0.75}, {0.5, 25.0, 0.625},  {0.5, -50.0, 0.25}, {0.5, 500.0, 0.75},
        {0.5, -80.0, 0.25}, {0.2, 50.0, 0.36}, {0.3, -25.0, 0.195}, {0.0, 50.0, 0.0},   {1.0, -50.0, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RunState::bias_unit(c.unit, c.luck), c.expected, 1e-12)
            << c.unit << " at luck " << c.luck;
    }
}

TEST_F(RunStateLuck, AdjustedChanceMovesByTheTanhOffsetWithinZeroToHundred) {
    // The offset fits 50 * tanh(luck / 33), so luck 33 gives 50 * tanh(1) = 38.0797. Luck is held
    // to 50 before the tanh; without that, luck 90 would give about 49.57.
    EXPECT_NEAR(RunState::luck_chance_offset(33.0), 38.0797, 1e-4);
    EXPECT_NEAR(RunState::luck_chance_offset(50.0), 45.3924, 1e-4);
    EXPECT_EQ(RunState::luck_chance_offset(90.0), RunState::luck_chance_offset(50.0));
    EXPECT_EQ(RunState::luck_chance_offset(-90.0), -RunState::luck_chance_offset(50.0));

    struct Case {
        double base;
        Dir direction;
        double luck;
        double expected;
    };
    // GOOD_CHANCE adds the offset, BAD_CHANCE subtracts it, and the other directions ignore luck:
    // 100 - 45.3924 = 54.6076, while 80 + 45.3924 stops at 100. A NaN base must come out as 0,
    // since plain comparisons would let it through a clamp.
    const Case cases[] = {
        {100.0, Dir::BAD_CHANCE, 50.0, 54.6076},
        {80.0, Dir::GOOD_CHANCE, 50.0, 100.0},
        {17.0, Dir::GOOD_CHANCE, 33.0, 55.0797},
        {17.0, Dir::GOOD_CHANCE, 0.0, 17.0},
        {17.0, Dir::BAD_CHANCE, 0.0, 17.0},
        {10.0, Dir::GOOD_CHANCE, -50.0, 0.0},
        {80.0, Dir::NEUTRAL, 50.0, 80.0},
        {80.0, Dir::HIGH_ROLL_GOOD, 50.0, 80.0},
        {150.0, Dir::NEUTRAL, 0.0, 100.0},
        {-5.0, Dir::LOW_ROLL_GOOD, 0.0, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), Dir::GOOD_CHANCE, 10.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RunState::adjusted_chance(c.base, c.direction, c.luck), c.expected, 1e-4)
            << c.base << " direction " << static_cast<int>(c.direction) << " luck " << c.luck;
    }
}

TEST_F(RunStateLuck, ChanceRollsFollowTheAdjustedChance) {
    // At 20000 samples the standard deviation of a share is at most about 0.0035, so the tolerance
    // of 0.015 spans more than four of them.
    EXPECT_NEAR(share([] { return RunState::roll_chance_with_luck(17.0, Dir::GOOD_CHANCE, 0.0); }), 0.17,
                0.015);
    EXPECT_NEAR(share([] { return RunState::roll_chance_with_luck(17.0, Dir::GOOD_CHANCE, 33.0); }), 0.5508,
                0.015);
    EXPECT_NEAR(share([] { return RunState::roll_chance_with_luck(100.0, Dir::BAD_CHANCE, 50.0); }), 0.5461,
                0.015);
    // The certain cases are compared exactly: one miss at 100 or one hit at 0 is a failure.
    EXPECT_EQ(share([] { return RunState::roll_chance_with_luck(100.0, Dir::NEUTRAL, 0.0); }, 2000), 1.0);
    EXPECT_EQ(share([] { return RunState::roll_chance_with_luck(0.0, Dir::NEUTRAL, 0.0); }, 2000), 0.0);
}

// With two outcomes the share of the upper index shows the curve: sqrt(0.5) at luck 50,
// (sqrt(5) - 1) / 2 at luck 25, mirrored for LOW_ROLL_GOOD and for negative luck.
TEST_F(RunStateLuck, IndexRollsLeanTowardTheGoodEndByLuck) {
    const auto upper_share = [](Dir direction, double luck) {
        return share([&] { return RunState::roll_index_with_luck(2, direction, luck) == 1; });
    };
    EXPECT_NEAR(upper_share(Dir::NEUTRAL, 50.0), 0.5, 0.015);
    EXPECT_NEAR(upper_share(Dir::HIGH_ROLL_GOOD, 0.0), 0.5, 0.015);
    // At luck 50 the upper index needs 2u - u * u >= 0.5, so u >= 1 - sqrt(0.5) = 0.2929, which
    // leaves a share of 0.7071.
    EXPECT_NEAR(upper_share(Dir::HIGH_ROLL_GOOD, 50.0), 0.7071, 0.015);
    EXPECT_NEAR(upper_share(Dir::HIGH_ROLL_GOOD, 25.0), 0.6180, 0.015);
    EXPECT_NEAR(upper_share(Dir::HIGH_ROLL_GOOD, -50.0), 0.2929, 0.015);
    EXPECT_NEAR(upper_share(Dir::LOW_ROLL_GOOD, 50.0), 0.2929, 0.015);
    EXPECT_NEAR(upper_share(Dir::LOW_ROLL_GOOD, -50.0), 0.7071, 0.015);
    EXPECT_NEAR(upper_share(Dir::GOOD_CHANCE, 50.0), 0.5, 0.015);
}

TEST_F(RunStateLuck, LuckRollsDrawOnceFromTheGlobalGenerator) {
    // A copy, so drawing from it leaves the global generator where the roll will start; equal
    // states afterwards show that the roll used up exactly one randf.
    eng::Rng expected = eng::Rng::global();
    const double u = expected.randf();
    EXPECT_EQ(RunState::roll_index_with_luck(10, Dir::HIGH_ROLL_GOOD, 50.0),
              RunState::index_from_unit(RunState::bias_unit(u, 50.0), 10));
    EXPECT_EQ(eng::Rng::global().state(), expected.state());
}

TEST_F(RunStateLuck, MappingsStayInRangeAtTheEdges) {
    EXPECT_EQ(RunState::index_from_unit(0.0, 5), 0);
    EXPECT_EQ(RunState::index_from_unit(0.9999, 5), 4);
    EXPECT_EQ(RunState::index_from_unit(1.0, 5), 4);  // a unit of exactly 1 gives the top, not past it
    EXPECT_EQ(RunState::int_from_unit(1.0, 3, 7), 7);
    EXPECT_EQ(RunState::int_from_unit(0.0, -3, 7), -3);
    EXPECT_EQ(RunState::int_from_unit(0.5, 3, 3), 3);
    constexpr int64_t LOWEST = std::numeric_limits<int64_t>::min();
    constexpr int64_t HIGHEST = std::numeric_limits<int64_t>::max();
    // The full range holds 2^64 values, a count that no 64-bit integer can store, so the width
    // cannot simply be computed as high - low + 1.
    EXPECT_EQ(RunState::int_from_unit(1.0, LOWEST, HIGHEST), HIGHEST);
    EXPECT_EQ(RunState::int_from_unit(0.0, LOWEST, HIGHEST), LOWEST);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RunState::roll_int_with_luck(3, 3, Dir::HIGH_ROLL_GOOD, 50.0), 3);
        const int64_t rolled = RunState::roll_int_with_luck(-2, 2, Dir::LOW_ROLL_GOOD, -20.0);
        EXPECT_GE(rolled, -2);
        EXPECT_LE(rolled, 2);
    }
}

// An empty range used to come back as -1 (or worse); callers index lists with the answer.
TEST_F(RunStateLuck, EmptyRangesGiveASafeValueWithoutDrawing) {
    const eng::Rng::State before = eng::Rng::global().state();
    EXPECT_EQ(RunState::roll_index_with_luck(0, Dir::HIGH_ROLL_GOOD, 50.0), 0);
    EXPECT_EQ(RunState::roll_index_with_luck(-4, Dir::NEUTRAL, 0.0), 0);
    EXPECT_EQ(RunState::roll_int_with_luck(5, 2, Dir::HIGH_ROLL_GOOD, 50.0), 5);
    EXPECT_EQ(RunState::index_from_unit(0.7, 0), 0);
    EXPECT_EQ(RunState::int_from_unit(0.7, 5, 2), 5);
    EXPECT_EQ(eng::Rng::global().state(), before);
}

}  // namespace
