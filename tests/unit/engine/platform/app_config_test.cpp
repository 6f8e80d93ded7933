#include "engine/platform/app_config.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using eng::AppConfig;

TEST(AppConfig, ReadsTheSwitches) {
    const AppConfig config = AppConfig::parse(std::vector<std::string>{"--headless", "--quit-after=5",
                                                                       "--screenshot=out/shot@home.png@2.5",
                                                                       "--scenario=smoke", "--fullscreen"});
    EXPECT_TRUE(config.headless);
    EXPECT_DOUBLE_EQ(config.quit_after_seconds, 5.0);
    ASSERT_TRUE(config.screenshot_path.has_value());
    EXPECT_EQ(*config.screenshot_path, "out/shot@home.png") << "the time follows the last @";
    EXPECT_DOUBLE_EQ(config.screenshot_seconds, 2.5);
    EXPECT_EQ(config.window_mode, eng::WindowMode::FULLSCREEN);
    EXPECT_EQ(config.args.size(), 5u) << "game switches stay available";
    EXPECT_TRUE(config.errors.empty());

    const char* argv[] = {"brimwold", "--version"};
    EXPECT_TRUE(AppConfig::parse(2, argv).show_version);
    EXPECT_LT(AppConfig::parse(std::vector<std::string>{}).quit_after_seconds, 0.0);
    EXPECT_FALSE(config.render_offscreen);
    EXPECT_TRUE(AppConfig::parse(std::vector<std::string>{"--render-offscreen"}).render_offscreen);
}

TEST(AppConfig, MalformedValuesAreErrorsNotGuesses) {
    const char* bad[] = {"--quit-after=",   "--quit-after=abc",    "--quit-after=5s",
                         "--quit-after=-1", "--quit-after=inf",    "--screenshot=shot.png",
                         "--screenshot=@3", "--screenshot=a.png@x"};
    for (const char* arg : bad) {
        const AppConfig config = AppConfig::parse(std::vector<std::string>{arg});
        EXPECT_EQ(config.errors.size(), 1u) << arg;
        EXPECT_FALSE(config.screenshot_path.has_value()) << arg;
        EXPECT_LT(config.quit_after_seconds, 0.0) << arg;
    }
    EXPECT_TRUE(AppConfig::parse(std::vector<std::string>{"--quit-after=0.25"}).errors.empty());
}

// What the surroundings must give a test switch: a seed that parses, and a folder for the picture
// that is there already (none is ever made for it).
TEST(AppConfig, TheEnvironmentCheckRefusesABadSeedAndAScreenshotWithoutItsFolder) {
    test::ScopedTempDir dir;
    test::ScopedLogCapture log;
    struct Case {
        const char* seed;
        std::string screenshot;
        size_t errors;
    };
    const Case cases[] = {
        {"7", dir.file("shot.png@1"), 0},
        {"-3", "shot.png@1", 0},
        {"seven", dir.file("shot.png@1"), 1},
        {"7", dir.file("missing/shot.png@1"), 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seed) + " " + c.screenshot);
        test::ScopedEnv seed("BRIMWOLD_TEST_SEED", c.seed);
        AppConfig config = AppConfig::parse(std::vector<std::string>{"--screenshot=" + c.screenshot});
        config.errors.clear();
        config.check_environment();
        EXPECT_EQ(config.errors.size(), c.errors);
    }
    EXPECT_FALSE(eng::Files::exists(dir.file("missing")));
}

}  // namespace
