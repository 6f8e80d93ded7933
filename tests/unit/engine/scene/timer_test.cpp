/*
 * Counts rendered frames until a Timer fires and compares them with exact frame numbers. With a
 * fixed step of 1/120 s, a wait of s seconds must end on frame 120 * s, so rounding that slips by
 * one frame fails the tests. The numbers are the stage's running total, not counts from the start
 * of each helper call.
 */
#include "engine/scene/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/stage.h"

namespace {

using eng::Stage;

// Runs `frames` rendered frames at 120 Hz and returns the frame numbers at which `timer` fired.
std::vector<uint64_t> run_frames(Stage& stage, eng::Timer& timer, int frames) {
    std::vector<uint64_t> fired;
    // The handler writes to a local vector, so the scoped connection has to cut it off before the
    // function returns.
    eng::ScopedConnection c(timer.timeout,
                            timer.timeout.connect([&] { fired.push_back(stage.get_frame_count()); }));
    for (int i = 0; i < frames; ++i) {
        stage.process_frame(Stage::PHYSICS_STEP);
    }
    return fired;
}

TEST(Timer, OneShotFiresOnTheExactFrame) {
    Stage stage;
    auto* timer = stage.get_root()->make_child<eng::Timer>();
    timer->set_one_shot(true);
    timer->start(0.5);
    // 0.5 s is 60 frames; the other 40 show that it does not fire again.
    EXPECT_EQ(run_frames(stage, *timer, 100), (std::vector<uint64_t>{60}));
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_EQ(timer->get_time_left(), 0.0);
}

TEST(Timer, RepeatingKeepsItsPeriodAndPausesWithTheTree) {
    Stage stage;
    auto* timer = stage.get_root()->make_child<eng::Timer>();
    timer->set_wait_time(0.25);
    timer->start();
    EXPECT_EQ(run_frames(stage, *timer, 90), (std::vector<uint64_t>{30, 60, 90}));

    stage.set_paused(true);
    EXPECT_TRUE(run_frames(stage, *timer, 60).empty());
    stage.set_paused(false);
    // 90 running and 60 paused frames bring the total to 150. The timer stood still at the start
    // of a period, so it needs 30 more: 180.
    EXPECT_EQ(run_frames(stage, *timer, 30), (std::vector<uint64_t>{180}));

    timer->set_paused(true);
    EXPECT_TRUE(run_frames(stage, *timer, 60).empty());
}

TEST(Timer, AutostartBeginsWhenReady) {
    Stage stage;
    auto timer = std::make_unique<eng::Timer>();
    // Autostart and the wait time are set before add, because joining the stage is what starts the
    // timer.
    timer->set_autostart(true);
    timer->set_wait_time(1.0 / 60.0);
    timer->set_one_shot(true);
    eng::Timer* t = stage.get_root()->add(std::move(timer));
    EXPECT_FALSE(t->is_stopped());
    EXPECT_EQ(run_frames(stage, *t, 5), (std::vector<uint64_t>{2}));
}

}  // namespace
