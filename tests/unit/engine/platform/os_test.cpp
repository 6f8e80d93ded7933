/*
 * Checks the state that Os keeps for the game: arguments, window size and safe area, frame rate
 * and quit request, along with its lookups of environment variables.
 */
#include "engine/platform/os.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Os, ArgumentsAndEnvironment) {
    eng::Os os;
    os.set_args({"--headless", "--scenario=smoke_run", "--test-log"});
    EXPECT_TRUE(os.has_arg("--test-log"));
    // A switch has to match as a whole, so the start of "--test-log" isn't enough. arg_value below
    // takes a prefix, with the = included, and returns what follows it.
    EXPECT_FALSE(os.has_arg("--test"));
    EXPECT_EQ(os.arg_value("--scenario="), "smoke_run");
    EXPECT_FALSE(os.arg_value("--seed=").has_value());

    setenv("BRIMWOLD_OS_TEST_EMPTY", "", 1);
    unsetenv("BRIMWOLD_OS_TEST_UNSET");
    EXPECT_TRUE(eng::Os::has_env("BRIMWOLD_OS_TEST_EMPTY")) << "set but empty still exists";
    EXPECT_EQ(eng::Os::get_env("BRIMWOLD_OS_TEST_EMPTY", "fallback"), "");
    EXPECT_FALSE(eng::Os::has_env("BRIMWOLD_OS_TEST_UNSET"));
    EXPECT_EQ(eng::Os::get_env("BRIMWOLD_OS_TEST_UNSET", "fallback"), "fallback");
    EXPECT_FALSE(eng::Os::get_os_name().empty());
}

TEST(Os, WindowSafeAreaFpsAndQuit) {
    eng::Os os;
    int resizes = 0;
    os.window_resized.connect([&](eng::Vector2) { ++resizes; });
    os.set_window_size({1080, 1920});
    // Setting the same size again sends no signal, so listeners don't redo a layout for nothing.
    os.set_window_size({1080, 1920});
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(os.get_safe_area(), eng::Rect(0, 0, 1080, 1920))
        << "SDL2 reports no safe area: the whole window";
    os.set_safe_area(eng::Rect(0, 40, 1080, 1800));
    EXPECT_EQ(os.get_safe_area(), eng::Rect(0, 40, 1080, 1800));

    // The 61 calls bound 60 intervals, from 0 to exactly 1000000 microseconds, which makes 60
    // frames a second.
    for (int i = 0; i <= 60; ++i) {
        os.count_frame(i * 1000000 / 60);
    }
    EXPECT_NEAR(os.get_fps(), 60.0, 1e-9);

    os.request_quit(3);
    os.request_quit(0);
    EXPECT_TRUE(os.is_quit_requested());
    EXPECT_EQ(os.get_exit_code(), 3) << "the first request decides the exit code";
}

}  // namespace
