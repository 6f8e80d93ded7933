#include "engine/core/log.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

TEST(Log, LinesCarryTheReporterPrefixAndReachTheSink) {
    test::ScopedLogCapture capture;
    eng::Log::warning("RunSaveService", "failed to parse save file");
    eng::Log::error("", "bare line");
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "RunSaveService: failed to parse save file");
    EXPECT_EQ(capture.levels[0], eng::LogLevel::WARNING);
    EXPECT_EQ(capture.lines[1], "bare line");
}
