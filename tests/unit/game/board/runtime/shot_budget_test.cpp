/*
 * Drives a ShotBudget with hand-made timestamps instead of a real clock, so the 90 second limit
 * can be tested to the microsecond. A shot is opened, fed physics frames and pauses, and closed;
 * elapsed time is measured from its start, less the time paused during it.
 */
#include "game/board/runtime/shot_budget.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

// Timestamps are in microseconds, so 90 * SECOND is 90,000,000.
constexpr int64_t SECOND = 1000000;

TEST(ShotBudget, ForcesSettleAtExactlyTheLimitAndLogsOnce) {
    game::ShotBudget budget;
    budget.begin_shot(0);
    budget.begin_physics_frame(90 * SECOND - 1);
    EXPECT_FALSE(budget.is_forcing_settle());

    test::ScopedLogCapture log;
    budget.begin_physics_frame(90 * SECOND);
    EXPECT_TRUE(budget.is_forcing_settle());
    EXPECT_EQ(budget.forced_settle_reason, "shot wall-clock time limit exhausted");
    ASSERT_EQ(log.lines.size(), 1u);
    // The frame that reaches the limit is counted too, which makes 2.
    EXPECT_TRUE(log.contains(
        "ShotBudget: shot wall-clock time limit exhausted after 90.000 seconds, 2 physics frames, "
        "0 actions, 0 commands"));

    // The first reason wins: later calls and frames neither replace it nor log again.
    budget.force_settle("again");
    budget.begin_physics_frame(91 * SECOND);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(budget.forced_settle_count, 1);
    EXPECT_EQ(budget.last_forced_settle_reason, "shot wall-clock time limit exhausted");
    EXPECT_DOUBLE_EQ(budget.get_remaining_seconds(95 * SECOND), 0.0);

    // Ending the shot clears the current reason; the last one is kept for reading afterwards.
    budget.end_shot(92 * SECOND);
    EXPECT_FALSE(budget.is_forcing_settle());
    EXPECT_EQ(budget.forced_settle_reason, "");
    EXPECT_EQ(budget.last_forced_settle_reason, "shot wall-clock time limit exhausted");
}

TEST(ShotBudget, PausedTimeDoesNotCountTowardTheLimit) {
    game::ShotBudget budget;
    budget.begin_shot(0);
    budget.pause_clock(10 * SECOND);
    // The pause menu stays open for five minutes; no physics frames run meanwhile.
    budget.resume_clock(310 * SECOND);
    // 310 - 300 paused = 10 seconds used, 80 left.
    EXPECT_DOUBLE_EQ(budget.get_remaining_seconds(310 * SECOND), 80.0);
    budget.begin_physics_frame(310 * SECOND);
    EXPECT_FALSE(budget.is_forcing_settle());
    EXPECT_DOUBLE_EQ(budget.get_elapsed_seconds(), 10.0);
    // While paused the countdown stands still too.
    budget.pause_clock(320 * SECOND);
    // 20 seconds were used when this pause began, so 70 remain however late it is asked.
    EXPECT_DOUBLE_EQ(budget.get_remaining_seconds(400 * SECOND), 70.0);
    budget.resume_clock(400 * SECOND);
    budget.begin_physics_frame(480 * SECOND);
    EXPECT_TRUE(budget.is_forcing_settle());
}

TEST(ShotBudget, APauseBeforeTheShotIsNotForgivenTwice) {
    game::ShotBudget budget;
    budget.pause_clock(0);
    budget.begin_shot(50 * SECOND);
    // Only the pause's 10 seconds inside the shot are taken off: 70 - 50 - 10 = 10. Taking off all
    // 60 would give less than zero.
    budget.resume_clock(60 * SECOND);
    budget.begin_physics_frame(70 * SECOND);
    EXPECT_DOUBLE_EQ(budget.get_elapsed_seconds(), 10.0);
}

TEST(ShotBudget, CountersOnlyCountDuringAShotAndSequenceSurvivesRounds) {
    game::ShotBudget budget;
    // No shot is open yet, so these calls are ignored.
    budget.record_action_processed();
    budget.record_refire_dropped();
    budget.record_presentation_events_dropped(3);
    EXPECT_EQ(budget.actions_processed, 0);
    EXPECT_EQ(budget.refires_dropped, 0);
    EXPECT_EQ(budget.presentation_events_dropped, 0);
    EXPECT_DOUBLE_EQ(budget.get_remaining_seconds(), 90.0);

    budget.begin_shot(0);
    budget.record_action_processed();
    budget.record_presentation_events_dropped(0);
    budget.record_presentation_events_dropped(2);
    EXPECT_EQ(budget.actions_processed, 1);
    EXPECT_EQ(budget.presentation_events_dropped, 2);

    // A round reset keeps the shot sequence, so the next shot is number 2.
    budget.reset_round();
    budget.begin_shot(0);
    EXPECT_EQ(budget.shot_sequence, 2);
    EXPECT_EQ(budget.actions_processed, 0);
    EXPECT_EQ(budget.describe().get("shot_sequence").as_int(), 2);
}

TEST(ShotBudget, ElapsedNeverGoesNegativeAndSurvivesAnIdleEnd) {
    game::ShotBudget budget;
    budget.begin_shot(10 * SECOND);
    // A frame stamped before the shot's start gives 0, not -5.
    budget.begin_physics_frame(5 * SECOND);
    EXPECT_DOUBLE_EQ(budget.get_elapsed_seconds(), 0.0);
    budget.end_shot(13 * SECOND);
    EXPECT_DOUBLE_EQ(budget.get_elapsed_seconds(), 3.0);
    // The shot is already closed, so elapsed stays at 3 and doesn't become 30.
    budget.end_shot(40 * SECOND);
    EXPECT_DOUBLE_EQ(budget.get_elapsed_seconds(), 3.0);
}

}  // namespace
