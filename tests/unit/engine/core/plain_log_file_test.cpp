#include "engine/core/plain_log_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Lines stop at the cap, whole: the file never holds part of a line, and the one warning says
// which file is full.
TEST(PlainLogFile, StopsWholeLinesAtItsCapWithOneWarning) {
    test::ScopedTempDir dir;
    eng::PlainLogFile log;
    ASSERT_TRUE(log.open_new(dir.path(), "test_log_1", ".jsonl", 12, "TestLogger"));
    test::ScopedLogCapture capture;
    EXPECT_TRUE(log.append_line("{\"a\":1}"));  // 8 bytes with its newline
    EXPECT_FALSE(log.append_line("{\"b\":2}"));
    EXPECT_FALSE(log.append_line("x"));  // would fit, but a log with a hole in it misleads
    EXPECT_TRUE(log.is_full());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("TestLogger: " + log.path() + " reached its cap of 12 bytes"),
              std::string::npos)
        << capture.lines[0];
    EXPECT_EQ(eng::Files::read_text(log.path()), "{\"a\":1}\n");
}

// Whatever stands at the name is someone else's: a FIFO (which would block), a link (which would
// carry the lines elsewhere) or another run's log keep as they are, and the next name is used.
TEST(PlainLogFile, NeverWritesThroughWhatAlreadyHasItsName) {
    test::ScopedTempDir dir;
    const std::string elsewhere = dir.file("elsewhere.txt");
    ASSERT_TRUE(eng::Files::write_text_atomic(elsewhere, "keep"));
    ASSERT_EQ(::mkfifo(dir.file("log.jsonl").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), dir.file("log_2.jsonl").c_str()), 0);
    ASSERT_TRUE(eng::Files::write_text_atomic(dir.file("log_3.jsonl"), "another run"));
    eng::PlainLogFile log;
    ASSERT_TRUE(log.open_new(dir.path(), "log", ".jsonl", 1024, "TestLogger"));
    EXPECT_EQ(log.path(), dir.file("log_4.jsonl"));
    EXPECT_TRUE(log.append_line("line"));
    EXPECT_EQ(eng::Files::read_text(elsewhere), "keep");
    EXPECT_EQ(eng::Files::read_text(dir.file("log_3.jsonl")), "another run");
    struct stat fifo {};
    ASSERT_EQ(::lstat(dir.file("log.jsonl").c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
}

TEST(PlainLogFile, MakesNoFolder) {
    test::ScopedTempDir dir;
    eng::PlainLogFile log;
    EXPECT_FALSE(log.open_new(dir.file("a/b"), "log", ".jsonl", 1024, "TestLogger"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(log.is_open());
    EXPECT_FALSE(log.append_line("line"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("a")));
}

}  // namespace
