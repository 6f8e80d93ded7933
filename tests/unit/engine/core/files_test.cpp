#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

TEST(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    test::ScopedTempDir dir;
    const std::string path = dir.file("settings.cfg");
    ASSERT_TRUE(eng::Files::write_text_atomic(path, "first version, longer than the second"));
    ASSERT_TRUE(eng::Files::write_text_atomic(path, "second"));
    EXPECT_EQ(eng::Files::read_text(path), "second");
    EXPECT_EQ(eng::Files::list_dir(dir.path()), std::vector<std::string>{"settings.cfg"});
}

TEST(Files, TextRoundTripsByteForByte) {
    test::ScopedTempDir dir;
    const std::string path = dir.file("blob.bin");
    const std::string bytes = std::string("a\0b\r\n\xEF\xBB\xBF", 8) + "end";
    ASSERT_TRUE(eng::Files::write_text_atomic(path, bytes));
    EXPECT_EQ(eng::Files::read_text(path), bytes);
    ASSERT_TRUE(eng::Files::write_text_atomic(path, ""));
    EXPECT_EQ(eng::Files::read_text(path), "");
}

TEST(Files, FailedWriteNamesThePathAndKeepsWhatWasThere) {
    test::ScopedTempDir dir;
    {
        test::ScopedLogCapture capture;
        const std::string orphan = dir.file("missing/save.json");
        EXPECT_FALSE(eng::Files::write_text_atomic(orphan, "x"));
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find(orphan), std::string::npos) << capture.lines[0];
    }
    {
        // A folder in the way makes the final rename fail after the temporary file was written.
        const std::string blocked = dir.file("blocked");
        ASSERT_TRUE(eng::Files::make_dirs(blocked + "/inside"));
        test::ScopedLogCapture capture;
        EXPECT_FALSE(eng::Files::write_text_atomic(blocked, "x"));
        EXPECT_TRUE(capture.contains(blocked));
        EXPECT_TRUE(eng::Files::is_dir(blocked + "/inside"));
        EXPECT_EQ(eng::Files::list_dir(dir.path()), std::vector<std::string>{"blocked"});
    }
}

TEST(Files, ReadTextRefusesMissingFilesAndFolders) {
    test::ScopedTempDir dir;
    test::ScopedLogCapture capture;
    EXPECT_EQ(eng::Files::read_text(dir.file("nothing.json")), std::nullopt);
    EXPECT_EQ(eng::Files::read_text(dir.path()), std::nullopt);
    EXPECT_TRUE(capture.lines.empty());
}

TEST(Files, FolderAndFileOperations) {
    test::ScopedTempDir dir;
    const std::string nested = dir.file("a/b/c");
    EXPECT_FALSE(eng::Files::exists(nested));
    ASSERT_TRUE(eng::Files::make_dirs(nested));
    EXPECT_TRUE(eng::Files::make_dirs(nested));  // already there is fine
    EXPECT_TRUE(eng::Files::is_dir(nested));

    ASSERT_TRUE(eng::Files::write_text_atomic(dir.file("a/z.txt"), "z"));
    ASSERT_TRUE(eng::Files::write_text_atomic(dir.file("a/m.txt"), "m"));
    EXPECT_EQ(eng::Files::list_dir(dir.file("a")), (std::vector<std::string>{"b", "m.txt", "z.txt"}));
    EXPECT_TRUE(eng::Files::list_dir(dir.file("nope")).empty());

    ASSERT_TRUE(eng::Files::rename(dir.file("a/m.txt"), dir.file("a/z.txt")));
    EXPECT_EQ(eng::Files::read_text(dir.file("a/z.txt")), "m");
    EXPECT_FALSE(eng::Files::exists(dir.file("a/m.txt")));
    {
        test::ScopedLogCapture capture;
        EXPECT_FALSE(eng::Files::rename(dir.file("a/m.txt"), dir.file("a/q.txt")));
        EXPECT_TRUE(capture.contains(dir.file("a/m.txt")));
    }

    EXPECT_TRUE(eng::Files::remove_file(dir.file("a/z.txt")));
    EXPECT_FALSE(eng::Files::exists(dir.file("a/z.txt")));
    EXPECT_TRUE(eng::Files::remove_file(dir.file("a/z.txt")));  // gone already
    {
        test::ScopedLogCapture capture;
        EXPECT_FALSE(eng::Files::remove_file(nested));
        EXPECT_TRUE(eng::Files::is_dir(nested));
    }
}

}  // namespace
