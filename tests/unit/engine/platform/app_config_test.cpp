/*
 * Covers how command-line switches become an AppConfig, and how that config is then checked
 * against the machine it runs on. Parsing looks at the text alone: it fills the fields and puts
 * what it can't accept in the errors list instead of failing. check_environment is a second step
 * on a parsed config, and adds to the same list what the seed variable and the file system rule
 * out. An empty list after both steps therefore means the switches can be acted on.
 */
#include "engine/platform/app_config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

    // This overload takes a C argument vector, so the count of 2 includes the program name in
    // front of the switch.
    const char* argv[] = {"brimwold", "--version"};
    EXPECT_TRUE(AppConfig::parse(2, argv).show_version);
    // A time below zero stands for no quit time, which leaves 0 and up free for real values.
    EXPECT_LT(AppConfig::parse(std::vector<std::string>{}).quit_after_seconds, 0.0);
    EXPECT_FALSE(config.render_offscreen);
    EXPECT_TRUE(AppConfig::parse(std::vector<std::string>{"--render-offscreen"}).render_offscreen);
    EXPECT_FALSE(config.report_first_frame);
    EXPECT_TRUE(AppConfig::parse(std::vector<std::string>{"--report-first-frame"}).report_first_frame);
}

// Each value gives exactly one error and leaves its field at the unset default, so no half-read
// number reaches the run. "5s" shows that trailing text counts as malformed, and "a.png@x" that a
// bad time drops the path as well.
TEST(AppConfig, MalformedValuesAreErrorsNotGuesses) {
    // A time past a day is a typo too: headless, the run would go on for ever.
    const char* bad[] = {"--quit-after=",        "--quit-after=abc",        "--quit-after=5s",
                         "--quit-after=-1",      "--quit-after=inf",        "--quit-after=1e308",
                         "--quit-after=86400.5", "--screenshot=shot.png",   "--screenshot=@3",
                         "--screenshot=a.png@x", "--screenshot=a.png@90000"};
    for (const char* arg : bad) {
        // A new config for each value keeps the count at one, as errors from an earlier value
        // can't add to it.
        const AppConfig config = AppConfig::parse(std::vector<std::string>{arg});
        EXPECT_EQ(config.errors.size(), 1u) << arg;
        EXPECT_FALSE(config.screenshot_path.has_value()) << arg;
        EXPECT_LT(config.quit_after_seconds, 0.0) << arg;
    }
    EXPECT_TRUE(AppConfig::parse(std::vector<std::string>{"--quit-after=0.25"}).errors.empty());
    // The limit of one day is inclusive: 86400 seconds passes, while 86400.5 in the list above is
    // refused.
    EXPECT_TRUE(AppConfig::parse(std::vector<std::string>{"--quit-after=86400"}).errors.empty());
}

// What the surroundings must give a test switch: a seed that parses, and a place for the picture
// that only a plain file may take: a folder that is there already (none is ever made for it), and
// nothing at the path but a regular file the picture may replace.
TEST(AppConfig, TheEnvironmentCheckRefusesABadSeedAndAScreenshotThatMayNotBeWritten) {
    test::ScopedTempDir dir;
    test::ScopedLogCapture log;
    ASSERT_TRUE(eng::Files::write_text_atomic(dir.file("old.png"), "old"));
    ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(dir.file("old.png").c_str(), dir.file("link.png").c_str()), 0);
    // A symlink can be made without its target. Nothing exists at nowhere.png, so a check that
    // followed the link would see a free path; the link itself has to be examined.
    ASSERT_EQ(::symlink(dir.file("nowhere.png").c_str(), dir.file("dangling.png").c_str()), 0);
    // A folder with a picture's name shows that the kind of entry counts, not its extension.
    ASSERT_TRUE(eng::Files::make_dirs(dir.file("folder.png")));
    struct Case {
        const char* seed;
        std::string screenshot;
        std::string error;
    };
    // An empty error means the pair is accepted. Otherwise the text is searched for inside the
    // message, so some rows give the whole message and others a part of it. The row with "-3"
    // covers two things at once: a negative seed parses, and a bare file name with no folder in
    // front is accepted.
    const Case cases[] = {
        {"7", dir.file("shot.png"), ""},
        {"7", dir.file("old.png"), ""},
        {"-3", "shot.png", ""},
        {"seven", dir.file("shot.png"), "bad value for BRIMWOLD_TEST_SEED"},
        {"7", dir.file("missing/shot.png"), "bad value for --screenshot: no folder " + dir.file("missing")},
        {"7", dir.file("fifo.png"),
         "bad value for --screenshot: " + dir.file("fifo.png") + " is not a regular file"},
        {"7", "/dev/null", "bad value for --screenshot: /dev/null is not a regular file"},
        {"7", dir.file("folder.png"), "is not a regular file"},
        {"7", dir.file("link.png"), "bad value for --screenshot: " + dir.file("link.png") + " is a link"},
        {"7", dir.file("dangling.png"), "is a link"},
        {"7", dir.file("folder.png/"), "no file name in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seed) + " " + c.screenshot);
        // The seed must be in the environment before check_environment is called below, because
        // that call judges it.
        test::ScopedEnv seed("BRIMWOLD_TEST_SEED", c.seed);
        AppConfig config = AppConfig::parse(std::vector<std::string>{"--screenshot=" + c.screenshot + "@1"});
        // Parsing accepts each of these paths, even /dev/null and the one ending in a slash, so an
        // error found later must come from the environment check.
        ASSERT_TRUE(config.errors.empty());
        config.check_environment();
        if (c.error.empty()) {
            // The message after << is evaluated just when the expectation fails, so front() isn't
            // called on an empty list here.
            EXPECT_TRUE(config.errors.empty()) << config.errors.front();
        } else {
            // This has to be an ASSERT: it leaves the test when the list is empty, before the next
            // line calls front() on it.
            ASSERT_EQ(config.errors.size(), 1u);
            EXPECT_NE(config.errors.front().find(c.error), std::string::npos) << config.errors.front();
        }
    }
    // The row with missing/shot.png was refused, and the check didn't create the folder to make
    // the path work.
    EXPECT_FALSE(eng::Files::exists(dir.file("missing")));
    EXPECT_EQ(eng::Files::read_text(dir.file("old.png")), "old") << "a check writes nothing";
}

}  // namespace
