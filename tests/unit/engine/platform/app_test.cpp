/*
 * Runs whole App objects without a display and checks their main loop, clock, hooks and
 * replaceable backends. A headless App moves a virtual clock on by one physics tick per frame, 120
 * to the second, so times given in seconds turn into exact frame counts. The tests either let
 * run() loop until a quit is due or step frames by hand with run_once(), in both cases after
 * init() has succeeded. Backends can be swapped without init().
 */
#include "engine/platform/app.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/platform/recording_haptics.h"

namespace {

// A node that counts the physics ticks it is given, so a test can compare what the stage delivered
// with what the App says it ran.
class PhysicsCounter : public eng::Node {
public:
    using Node::Node;
    void physics_update(double delta) override {
        ++physics_frames;
        total += delta;
    }
    int physics_frames = 0;
    double total = 0.0;
};

TEST(App, HeadlessRunsOnVirtualTimeAndQuitsOnTime) {
    eng::App app(eng::AppConfig::parse(std::vector<std::string>{"--headless", "--quit-after=5"}));
    ASSERT_TRUE(app.init());
    EXPECT_TRUE(app.is_headless());
    EXPECT_TRUE(app.os().is_headless());
    EXPECT_EQ(app.window(), nullptr);
    auto* counter = app.stage().get_root()->make_child<PhysicsCounter>("Counter");
    int drawn = 0;
    app.stage().frame_drawn.connect([&] { ++drawn; });
    const int64_t start = eng::Clock::monotonic_usec();
    int physics_frames = 0;
    // The count is copied out while the node is leaving the tree. After run() returns the stage
    // may have freed the node, so reading through counter there would not be sound.
    counter->tree_exiting.connect([&] { physics_frames = counter->physics_frames; });

    EXPECT_EQ(app.run(), 0);
    // 5 seconds at 120 ticks a second make 600, with one drawn frame for each tick.
    EXPECT_EQ(app.physics_frames_run(), 600u);
    EXPECT_EQ(app.frames_run(), 600u);
    EXPECT_EQ(physics_frames, 600);
    EXPECT_EQ(drawn, 600) << "frame drawn fires without a presenter";
    (void)start;
}

TEST(App, VirtualClockAdvancesExactlyAndTheGameCanQuit) {
    eng::App app(eng::AppConfig::parse(std::vector<std::string>{"--headless"}));
    ASSERT_TRUE(app.init());
    const int64_t start = eng::Clock::monotonic_usec();
    for (int i = 0; i < 120; ++i) {
        app.run_once();
    }
    // A tick isn't a whole number of microseconds: 1000000 / 120 is 8333.33. Adding a truncated
    // 8333 each time would end at 999960, so the exact sum shows that the remainder is carried
    // along.
    EXPECT_EQ(eng::Clock::monotonic_usec() - start, 1000000) << "120 ticks are exactly one virtual second";

    // The quit is asked for before run() starts, so run() returns the code 4 without another tick
    // and the count stays at 120.
    app.os().request_quit(4);
    EXPECT_EQ(app.run(), 4);
    EXPECT_EQ(app.physics_frames_run(), 120u);
}

TEST(App, ScreenshotHookFiresOnceAtItsTime) {
    eng::App app(eng::AppConfig::parse(
        std::vector<std::string>{"--headless", "--quit-after=1", "--screenshot=shot.png@0.5"}));
    std::vector<uint64_t> shots;
    // The hook notes the tick at which it is called. The time 0.5 s falls on tick 60 of 120, and
    // the single entry expected below also proves that the later ticks don't call it again.
    app.set_screenshot_hook([&](const std::string& path) {
        EXPECT_EQ(path, "shot.png");
        shots.push_back(app.physics_frames_run());
        return true;
    });
    ASSERT_TRUE(app.init());
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(shots, (std::vector<uint64_t>{60}));
}

// A watcher times the start by this line, so it comes once, at the first frame, and only when
// asked for: the game's standard output is otherwise its own.
TEST(App, ReportsTheFirstFrameOnceWhenAsked) {
    for (const bool asked : {true, false}) {
        std::vector<std::string> args{"--headless"};
        if (asked) {
            args.push_back("--report-first-frame");
        }
        eng::App app(eng::AppConfig::parse(args));
        ASSERT_TRUE(app.init());
        // Capturing starts after init(), so just the output of the three frames is compared. With
        // three frames, a line printed per frame would show up as a repeat.
        testing::internal::CaptureStdout();
        for (int i = 0; i < 3; ++i) {
            app.run_once();
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), asked ? "first-frame\n" : "") << asked;
    }
}

// Without a display (the tests' dummy video driver) a window's App runs headless, and what was to
// be built beside the window is left to the caller, to build once init has returned.
TEST(App, WithoutADisplayWhatGoesBesideTheWindowNeverRuns) {
    eng::App app(eng::AppConfig{});
    bool ran = false;
    // init() still succeeds without a display; the callback simply isn't called, so a caller can't
    // take a true result as a sign that it ran.
    ASSERT_TRUE(app.init([&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(app.is_headless());
    EXPECT_FALSE(app.haptics().is_available());
    app.shutdown();
}

TEST(App, BackendsCanBeReplaced) {
    eng::App app(eng::AppConfig{});
    EXPECT_FALSE(app.analytics().is_available());
    EXPECT_FALSE(app.haptics().is_available());
    auto recording = std::make_unique<eng::RecordingHaptics>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. The App owns
    // the recorder from then on, so raw is good for as long as the App keeps it.
    eng::RecordingHaptics* raw = recording.get();
    app.set_haptics(std::move(recording));
    app.haptics().vibrate(12, 0.5);
    EXPECT_EQ(raw->pulses, (std::vector<eng::RecordingHaptics::Pulse>{{12, 0.5}}));
}

}  // namespace
