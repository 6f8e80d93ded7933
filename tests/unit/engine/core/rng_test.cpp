/*
 * Checks the generator in three ways: exact numbers for a fixed seed, bounds and frequencies over
 * many draws, and saving, restoring and copying its state. The generators in these tests start
 * from constant seeds, so the frequency checks give the same result on each run and their
 * tolerances do not depend on luck. Each draw moves the state on, so the order of calls is part of
 * what the pinned numbers test. The last test covers the optional seed read from an environment
 * variable.
 */
#include "engine/core/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <numeric>

#include <pcg_random.hpp>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"

namespace {

constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();
constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();

TEST(Rng, SequenceIsPinnedForAGivenSeed) {
    // Saved runs and scenario scores replay from seeds: these numbers must never change.
    eng::Rng rng(12345);
    // The first raw draws are held against the PCG library's own generator with the same seed, so
    // the wrapper may not alter seeding or output.
    pcg32 reference(12345);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rng.next_u32(), reference());
    }
    // The numbers from here on depend on how many raw draws came before. Adding, removing or
    // moving a call changes all the later ones.
    std::array<int64_t, 6> dice{};
    for (int64_t& d : dice) {
        d = rng.randi_range(1, 6);
    }
    EXPECT_EQ(dice, (std::array<int64_t, 6>{1, 6, 4, 4, 2, 5}));
    EXPECT_DOUBLE_EQ(rng.randf(), 0.33108426327817142);
    EXPECT_DOUBLE_EQ(rng.randf(), 0.8414937627967447);
    EXPECT_DOUBLE_EQ(rng.randf(), 0.90202994039282203);
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7};
    rng.shuffle(order);
    EXPECT_EQ(order, (std::vector<int>{6, 4, 5, 3, 7, 0, 2, 1}));
    EXPECT_EQ(rng.randi_range(I64_MIN, I64_MAX), 2376950877449708082);

    // Reseeding the same object goes back to the start, so this is the first number that was
    // compared with the reference above.
    rng.seed(12345);
    EXPECT_EQ(rng.next_u32(), 1411482639u);
}

TEST(Rng, IntegerRangesStayInsideTheirBounds) {
    struct Case {
        int64_t lo;
        int64_t hi;
    };
    // The wide cases sit at the edges of the arithmetic: 0..2^32-1 holds 2^32 values, one more
    // than a uint32_t can count, and the full int64_t range holds 2^64, a count that wraps to 0 in
    // 64 bits.
    const Case cases[] = {
        {0, 0},
        {-3, 3},
        {5, 1},  // reversed bounds are swapped
        {0, (int64_t{1} << 32) - 1},
        {0, int64_t{1} << 32},
        {-(int64_t{1} << 40), int64_t{1} << 40},
        {I64_MIN, I64_MIN + 2},
        {I64_MAX - 2, I64_MAX},
        {I64_MIN, I64_MAX},
    };
    eng::Rng rng(7);
    for (const Case& c : cases) {
        const int64_t lo = std::min(c.lo, c.hi);
        const int64_t hi = std::max(c.lo, c.hi);
        for (int i = 0; i < 2000; ++i) {
            const int64_t v = rng.randi_range(c.lo, c.hi);
            ASSERT_GE(v, lo) << c.lo << ".." << c.hi;
            ASSERT_LE(v, hi) << c.lo << ".." << c.hi;
        }
    }
}

TEST(Rng, SmallRangesHitEveryValueEvenly) {
    eng::Rng rng(99);
    std::map<int64_t, int> counts;
    for (int i = 0; i < 70000; ++i) {
        ++counts[rng.randi_range(-3, 3)];
    }
    ASSERT_EQ(counts.size(), 7u);
    // 70000 draws over 7 values give 10000 each. The standard deviation is about 93, so 500 leaves
    // an even generator ample room.
    for (const auto& [value, count] : counts) {
        EXPECT_NEAR(count, 10000, 500) << value;
    }
}

TEST(Rng, WideSpansAreNotBiasedTowardLowValues) {
    // A span of 3 * 2^30: a plain modulo (or Lemire without rejection) would give the lowest
    // 2^30 values twice the odds, putting half the draws in the lowest third instead of a third.
    const int64_t span = int64_t{3} << 30;
    eng::Rng rng(2024);
    int low_third = 0;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        // Both bounds are inclusive, hence span - 1. Values below 2^30 are exactly the lowest
        // third of the span.
        if (rng.randi_range(0, span - 1) < (int64_t{1} << 30)) {
            ++low_third;
        }
    }
    // At 60000 draws the share has a standard deviation of about 0.002, so 0.01 still separates
    // one third clearly from one half.
    EXPECT_NEAR(static_cast<double>(low_third) / draws, 1.0 / 3.0, 0.01);
}

TEST(Rng, UnitRealsAndRealRanges) {
    eng::Rng rng(3);
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const double f = rng.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        sum += f;
        const double r = rng.randf_range(-2.5, 4.0);
        ASSERT_GE(r, -2.5);
        ASSERT_LT(r, 4.0);
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    // The upper bound is normally excluded, but a range with equal ends returns that value.
    EXPECT_EQ(rng.randf_range(1.5, 1.5), 1.5);
}

TEST(Rng, ShuffleIsAnEvenPermutation) {
    eng::Rng rng(11);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 60000; ++i) {
        std::vector<int> v{0, 1, 2};
        rng.shuffle(v);
        ++seen[v];
    }
    // Every one of the 3! orders, the identity included, about equally often.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_NEAR(count, 10000, 500);
    }

    std::vector<int> big(100);
    std::iota(big.begin(), big.end(), 0);
    rng.shuffle(big);
    std::vector<int> sorted = big;
    std::sort(sorted.begin(), sorted.end());
    // 100 integers that run from 0 to 99 without a repeat must be the full original set, so these
    // three checks prove nothing was lost or doubled.
    EXPECT_EQ(sorted[0], 0);
    EXPECT_EQ(sorted[99], 99);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    std::vector<int> empty;
    // With no element or just one there is nothing to swap; a loop bound of size() - 1 would wrap
    // on the empty vector.
    rng.shuffle(empty);
    std::vector<int> one{5};
    rng.shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(Rng, SavedStateResumesTheSameSequence) {
    eng::Rng rng(555);
    // Moving off the starting point first makes sure the saved state records a position, not just
    // the seed.
    for (int i = 0; i < 17; ++i) {
        rng.next_u32();
    }
    const eng::Rng::State saved = rng.state();
    std::vector<int64_t> expected;
    for (int i = 0; i < 8; ++i) {
        expected.push_back(rng.randi_range(0, 1000));
    }

    eng::Rng other(1);
    other.set_state(saved);
    EXPECT_EQ(other.state(), saved);
    // A copy is a second stream from the same point, not a view of the first.
    eng::Rng copy = other;
    for (int64_t value : expected) {
        EXPECT_EQ(other.randi_range(0, 1000), value);
    }
    // `other` has already drawn all eight values. If the copy shared its state, it would continue
    // after them instead of repeating them.
    for (int64_t value : expected) {
        EXPECT_EQ(copy.randi_range(0, 1000), value);
    }
}

TEST(Rng, TestSeedComesFromTheEnvironment) {
    struct Case {
        std::optional<std::string> env;
        std::optional<uint64_t> seed;
        bool warns;
    };
    // `-1` is accepted and wraps to the largest uint64_t, as strtoull does. Trailing letters, a
    // leading space or a plain word give no seed and a warning.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {"", std::nullopt, false},
        {"42", 42u, false},
        {"18446744073709551615", std::numeric_limits<uint64_t>::max(), false},
        {"-1", std::numeric_limits<uint64_t>::max(), false},
        {"12x", std::nullopt, true},
        {" 7", std::nullopt, true},
        {"seed", std::nullopt, true},
    };
    for (const Case& c : cases) {
        test::ScopedEnv env("BRIMWOLD_TEST_SEED", c.env);
        test::ScopedLogCapture capture;
        EXPECT_EQ(eng::Rng::test_seed_from_environment(), c.seed) << c.env.value_or("<unset>");
        EXPECT_EQ(!capture.lines.empty(), c.warns) << c.env.value_or("<unset>");
    }
}

}  // namespace
