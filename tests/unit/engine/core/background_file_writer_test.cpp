#include "engine/core/background_file_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace eng {
namespace {

class BackgroundFileWriterTest : public ::testing::Test {
protected:
    void write(const std::string& path, const std::string& text) {
        BackgroundFileWriter::write_user_file(path, text, 1024 * 1024, "Saver", "failed to write " + path);
    }

    test::ScopedUserDir user_dir;
};

TEST_F(BackgroundFileWriterTest, RepeatedWritesOfOneFileCoalesceToTheLatest) {
    const std::string path = Paths::user_path("saves/best.json");
    const std::string other = Paths::user_path("other.cfg");
    const uint64_t before = BackgroundFileWriter::completed_writes();
    for (int i = 0; i < 500; ++i) {
        write(path, std::to_string(i));
    }
    write(other, "kept");
    BackgroundFileWriter::flush(path);
    // The folder is made by the writer; the first text may have been written before the rest came.
    EXPECT_EQ(Files::read_text(path), std::string("499"));
    BackgroundFileWriter::flush_all();
    EXPECT_EQ(Files::read_text(other), std::string("kept"));
    EXPECT_LE(BackgroundFileWriter::completed_writes() - before, 4u);
}

TEST_F(BackgroundFileWriterTest, ShutdownWritesEverythingQueuedAndALaterWriteStartsAgain) {
    const std::string path = Paths::user_path("autosave.json");
    write(path, "first");
    write(path, "second");
    BackgroundFileWriter::shutdown();
    EXPECT_EQ(Files::read_text(path), std::string("second"));
    // Within the interval of the last write: only a wait makes it go now.
    write(path, "third");
    BackgroundFileWriter::shutdown();
    EXPECT_EQ(Files::read_text(path), std::string("third"));
}

TEST_F(BackgroundFileWriterTest, DiscardDropsAQueuedWrite) {
    const std::string path = Paths::user_path("gone.json");
    write(path, "one");
    BackgroundFileWriter::flush(path);
    write(path, "two");  // queued behind the interval of the first write
    BackgroundFileWriter::discard(path);
    ASSERT_TRUE(Files::remove_file(path));
    BackgroundFileWriter::flush_all();
    EXPECT_FALSE(Files::exists(path));
}

TEST_F(BackgroundFileWriterTest, AFailedWriteLogsTheCallersWarning) {
    // A folder standing where the file goes makes the write fail.
    const std::string path = Paths::user_path("blocked.json");
    ASSERT_TRUE(Files::make_dirs(path));
    test::ScopedLogCapture log;
    write(path, "text");
    BackgroundFileWriter::flush(path);
    EXPECT_TRUE(log.contains("Saver: failed to write " + path));
}

}  // namespace
}  // namespace eng
