/*
 * Pins down how eng::Clock formats UTC and local stamps, how a wall clock override feeds them, and
 * how virtual monotonic time moves. Those settings belong to the process and not to an object, so
 * the fixture resets them after each test. The time zone test changes TZ instead and puts that
 * back itself.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        eng::Clock::set_virtual(false);
        eng::Clock::set_unix_time_override(std::nullopt);
    }
};

TEST_F(ClockTest, UtcStampsForKnownTimes) {
    struct Case {
        int64_t unix_msec;
        const char* stamp;
        const char* iso;
    };
    // Times before 1970 round down: -1 ms lies in second -1 and gives 23:59:59 of the day before,
    // where a plain division by 1000 would cut it to second 0.
    const Case cases[] = {
        {0, "1970-01-01_00-00-00", "1970-01-01T00:00:00"},
        {1798235340000, "2026-12-25_21-49-00", "2026-12-25T21:49:00"},
        {1798235340999, "2026-12-25_21-49-00", "2026-12-25T21:49:00"},  // milliseconds never round up
        {951782400000, "2000-02-29_00-00-00", "2000-02-29T00:00:00"},
        {-1, "1969-12-31_23-59-59", "1969-12-31T23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::Clock::utc_stamp(c.unix_msec), c.stamp) << c.unix_msec;
        EXPECT_EQ(eng::Clock::utc_iso(c.unix_msec), c.iso) << c.unix_msec;
    }
}

TEST_F(ClockTest, LocalStampsFollowTheTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    // A POSIX offset is what must be added to local time to reach UTC, hence the minus sign for a
    // zone ahead of it.
    setenv("TZ", "XST-2", 1);  // two hours east of UTC, no daylight saving
    tzset();
    EXPECT_EQ(eng::Clock::local_iso(0), "1970-01-01T02:00:00");
    EXPECT_EQ(eng::Clock::local_iso(1798235340000), "2026-12-25T23:49:00");
    EXPECT_EQ(eng::Clock::utc_iso(1798235340000), "2026-12-25T21:49:00") << "UTC stamps are unmoved";
    if (saved != nullptr) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(ClockTest, WallClockOverrideFeedsTheStamps) {
    eng::Clock::set_unix_time_override(1798235340000);
    EXPECT_EQ(eng::Clock::unix_time_msec(), 1798235340000);
    EXPECT_EQ(eng::Clock::utc_stamp(), "2026-12-25_21-49-00");
    EXPECT_EQ(eng::Clock::utc_iso(), "2026-12-25T21:49:00");
    eng::Clock::set_unix_time_override(std::nullopt);
    EXPECT_GT(eng::Clock::unix_time_msec(), 1735689600000);  // after 2025 began
}

TEST_F(ClockTest, VirtualTimeMovesOnlyWhenAdvancedAndNeverRunsBackwards) {
    const int64_t real_at_entry = eng::Clock::monotonic_usec();
    eng::Clock::set_virtual(true);
    const int64_t frozen = eng::Clock::monotonic_usec();
    EXPECT_EQ(eng::Clock::monotonic_usec(), frozen);
    // A whole second, so that millisecond readings of a headless run do not depend on how long
    // its start-up took.
    EXPECT_EQ(frozen % 1'000'000, 0);
    EXPECT_GE(frozen, real_at_entry);
    // Entering virtual mode may round up by less than a second; the other 100,000 usec allow for
    // time passing between the two readings. A real 2,300,000 could freeze at 3,000,000, a gap of
    // 700,000.
    EXPECT_LT(frozen - real_at_entry, 1'000'000 + 100'000);
    eng::Clock::advance_virtual_usec(8333);
    // A negative step is dropped, so the total stays 8333 and does not fall to 3333.
    eng::Clock::advance_virtual_usec(-5000);
    EXPECT_EQ(eng::Clock::monotonic_usec(), frozen + 8333);

    // Far ahead of real time: leaving virtual mode must carry on from there.
    eng::Clock::advance_virtual_usec(3'600'000'000);
    const int64_t before_leaving = eng::Clock::monotonic_usec();
    eng::Clock::set_virtual(false);
    EXPECT_GE(eng::Clock::monotonic_usec(), before_leaving);
    EXPECT_EQ(eng::Clock::monotonic_msec(), eng::Clock::monotonic_usec() / 1000);

    // Real mode ignores advances.
    const int64_t real_before = eng::Clock::monotonic_usec();
    eng::Clock::advance_virtual_usec(3'600'000'000);
    // Had the hour been counted, this reading would be at least real_before plus the whole
    // advance.
    EXPECT_LT(eng::Clock::monotonic_usec(), real_before + 3'600'000'000);
}

}  // namespace
