/*
 * Checks the event logger that writes JSON lines both to a print sink and to a file in the user
 * folder. The fixture freezes wall time, which decides the file name, and drives a separate
 * virtual clock, which decides the ts_ms of each event. Tests then open, write, close and reopen
 * the log and read the files back. Further tests cover a folder that cannot be written, the switch
 * at start-up and the short tags for balls, pegs and items.
 */
#include "game/core/test_logger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_user_dir.h"

namespace {

// Milliseconds since the Unix epoch. The expected file names below are spelled out from this
// moment, so the two must change together.
constexpr int64_t CHRISTMAS_2026 = 1798235340000;  // 2026-12-25 21:49:00 UTC

// Splits a file into lines. A missing or unreadable file gives an empty list, a closing newline
// adds no empty entry, and a last line without a newline is still returned.
std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string text = eng::Files::read_text(path).value_or("");
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Without a further newline, end is npos and the count becomes huge; substr cuts it at the
        // end of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class TestLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::set_virtual(true);
        eng::Clock::set_unix_time_override(CHRISTMAS_2026);
        // Printed lines are collected in the fixture. The lambda holds this, so the sink must not
        // be used after the fixture is gone.
        logger.set_print_sink([this](const std::string& line) { printed.push_back(line); });
    }
    void TearDown() override {
        // Closes the log while the clock is still virtual and printed still exists; printed is
        // declared after logger and is therefore destroyed before it.
        logger.set_enabled(false);
        eng::Clock::set_unix_time_override(std::nullopt);
        eng::Clock::set_virtual(false);
    }

    // Declared first, so the user folder is in place before the logger is built and outlives it.
    test::ScopedUserDir user_dir;
    game::TestLogger logger;
    std::vector<std::string> printed;
};

TEST_F(TestLoggerTest, EventsGoToStdoutAndToTheFileAsTheyHappen) {
    logger.set_enabled(true);
    const std::string path = user_dir.file("test_log_2026-12-25_21-49-00.jsonl");
    EXPECT_EQ(logger.get_log_path(), path);

    // Moves only the virtual clock: 1,500,000 microseconds become ts_ms 1500, while the wall time
    // in the file name stays put.
    eng::Clock::advance_virtual_usec(1'500'000);
    // The data deliberately carries its own "t" and "ts_ms", to show that the logger's values win.
    logger.event("peg_hit",
                 eng::Dictionary{{"ball", "Comet#12"}, {"valid", true}, {"t", "spoof"}, {"ts_ms", -5}});

    // Flushed at once: the file already holds both lines while the log is still open.
    const std::vector<std::string> lines = file_lines(path);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1], "[TLOG] " + lines[1]);

    // The printed start line names the log; the file leaves its own (per-run) path out, so two
    // runs of one seed write the same file.
    const eng::Dictionary start = eng::Json::parse_object(lines[0], "line");
    EXPECT_EQ(start.get("t"), eng::Variant("logger_start"));
    EXPECT_FALSE(start.has("path"));
    EXPECT_EQ(start.get("ts_ms"), eng::Variant(0));
    // Skips the seven characters of "[TLOG] " to reach the JSON.
    const eng::Dictionary printed_start = eng::Json::parse_object(printed[0].substr(7), "line");
    EXPECT_EQ(printed_start.get("path"), eng::Variant(path));
    EXPECT_EQ(printed_start.get("ts_ms"), eng::Variant(0));

    const eng::Dictionary hit = eng::Json::parse_object(lines[1], "line");
    EXPECT_EQ(hit.get("t"), eng::Variant("peg_hit"));  // the kind beats a "t" in the data
    EXPECT_EQ(hit.get("ts_ms"), eng::Variant(1500));
    EXPECT_EQ(hit.get("ball"), eng::Variant("Comet#12"));
    EXPECT_EQ(hit.get("valid"), eng::Variant(true));
    // Four keys: ball, valid, t and ts_ms. The clashing entries were replaced, not kept beside the
    // logger's.
    EXPECT_EQ(hit.size(), 4u);
}

TEST_F(TestLoggerTest, ReopeningStartsANewFileWithANewOrigin) {
    logger.set_enabled(true);
    logger.set_enabled(true);  // no second file
    eng::Clock::advance_virtual_usec(4'000'000);
    logger.event("round_start");
    const std::string first = logger.get_log_path();

    logger.set_enabled(false);
    EXPECT_EQ(logger.get_log_path(), "");
    // Sent while the log is off, so it must reach neither file; the line counts below would show
    // it.
    logger.event("ignored");
    logger.set_enabled(true);  // same wall-clock second
    const std::string second = logger.get_log_path();
    // The frozen wall clock yields the same name again, so a "_2" is added and the first log is
    // not overwritten.
    EXPECT_EQ(second, user_dir.file("test_log_2026-12-25_21-49-00_2.jsonl"));
    logger.event("round_start");

    ASSERT_EQ(file_lines(first).size(), 2u);
    EXPECT_EQ(eng::Json::parse_object(file_lines(first)[1], "line").get("ts_ms"), eng::Variant(4000));
    const std::vector<std::string> lines = file_lines(second);
    ASSERT_EQ(lines.size(), 2u);
    // The virtual clock still stands at four seconds, yet the time reads 0 because opening a log
    // sets a new origin.
    EXPECT_EQ(eng::Json::parse_object(lines[1], "line").get("ts_ms"), eng::Variant(0));

    logger.set_enabled(false);
    eng::Clock::set_unix_time_override(CHRISTMAS_2026 + 1000);
    logger.set_enabled(true);
    EXPECT_EQ(logger.get_log_path(), user_dir.file("test_log_2026-12-25_21-49-01.jsonl"));
    EXPECT_EQ(eng::Files::list_dir(user_dir.path()).size(), 3u);
}

TEST_F(TestLoggerTest, UnwritableFolderStillPrintsEvents) {
    std::string missing = user_dir.file("gone");
    // Setting the folder also creates it, as the next check confirms, so it has to be removed
    // afterwards to make the open fail.
    eng::Paths::set_user_dir(missing);
    ASSERT_TRUE(eng::Files::is_dir(missing));
    std::filesystem::remove_all(missing);

    test::ScopedLogCapture capture;
    logger.set_enabled(true);
    logger.event("round_over", eng::Dictionary{{"score", 120}});
    ASSERT_EQ(capture.lines.size(), 1u);
    // On Linux error 2 means no such file or directory.
    EXPECT_EQ(capture.lines[0], "TestLogger: [TLOG] failed to open log file: " + missing +
                                    "/test_log_2026-12-25_21-49-00.jsonl (err=2)");
    EXPECT_EQ(logger.get_log_path(), "");
    // The start line and the event are both printed although no file is open and the log path is
    // empty.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].rfind("[TLOG] {", 0), 0u) << printed[1];
}

TEST_F(TestLoggerTest, SwitchedOnByArgumentOrEnvironment) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> env;
        bool on;
    };
    // The variable switches the log on whenever it is set to something other than "0", so even an
    // empty value or "false" counts. The argument must match exactly, and it wins over "0".
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{"--headless"}, "0", false},
        {{}, "", true},
        {{}, "1", true},
        {{}, "false", true},
        {{"--test-log"}, "0", true},
        {{"--test-log=1"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        test::ScopedEnv env("TEST_LOG", c.env);
        // A new folder for each case, so the file count below starts at zero.
        test::ScopedUserDir dir;
        game::TestLogger fresh;
        fresh.set_print_sink([](const std::string&) {});
        fresh.init_from_environment(c.args);
        EXPECT_EQ(fresh.is_enabled(), c.on) << c.env.value_or("<unset>");
        EXPECT_EQ(eng::Files::list_dir(dir.path()).size(), c.on ? 1u : 0u) << c.env.value_or("<unset>");
    }

    // Start-up never switches off a log that a scenario already opened.
    test::ScopedEnv env("TEST_LOG", "0");
    logger.set_enabled(true);
    logger.init_from_environment({});
    EXPECT_TRUE(logger.is_enabled());
}

TEST(TestLoggerTags, NameBallsPegsAndItems) {
    const std::string name = "Comet";
    const std::string empty;
    // The flag says whether the object exists: without it the name and number are ignored and the
    // tag is "null". An existing object with an empty name shows "?".
    EXPECT_EQ(game::TestLogger::ball_tag(true, "Comet", 1234), "Comet#1234");
    EXPECT_EQ(game::TestLogger::ball_tag(true, "", 7), "?#7");
    EXPECT_EQ(game::TestLogger::ball_tag(false, "Comet", 7), "null");
    EXPECT_EQ(game::TestLogger::peg_tag(true, "Spike", 26), "Spike@26");
    EXPECT_EQ(game::TestLogger::peg_tag(true, "", 0), "?@0");
    EXPECT_EQ(game::TestLogger::peg_tag(false, "", 0), "null");
    EXPECT_EQ(game::TestLogger::item_tag(&name), "Comet");
    EXPECT_EQ(game::TestLogger::item_tag(&empty), "?");
    // For items a null pointer takes the part of the flag, which keeps "no item" apart from "item
    // without a name".
    EXPECT_EQ(game::TestLogger::item_tag(nullptr), "null");
}

}  // namespace
