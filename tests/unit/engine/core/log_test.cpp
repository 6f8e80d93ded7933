/*
 * Checks the "reporter: message" form of log lines, their level and order at the sink, and the
 * escaping of untidy names.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

TEST(Log, LinesCarryTheReporterPrefixAndReachTheSink) {
    test::ScopedLogCapture capture;
    eng::Log::warning("RunSaveService", "failed to parse save file");
    // An empty reporter leaves out the colon and space as well.
    eng::Log::error("", "bare line");
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "RunSaveService: failed to parse save file");
    EXPECT_EQ(capture.levels[0], eng::LogLevel::WARNING);
    EXPECT_EQ(capture.lines[1], "bare line");
}

namespace {

TEST(Log, PrintableKeepsANameOnOneLine) {
    EXPECT_EQ(eng::Log::printable("one_ball_round"), "one_ball_round");
    // An unescaped newline would let a name pass for a second log line. Newline and tab get short
    // escapes, other control characters a hex one.
    EXPECT_EQ(eng::Log::printable("x\nTestScenario: forged\r\t\x1b"),
              "x\\nTestScenario: forged\\x0d\\t\\x1b");
    EXPECT_EQ(eng::Log::printable("\xE5\xBC\x80"), "\xE5\xBC\x80") << "UTF-8 text stays as it is";
}

}  // namespace
