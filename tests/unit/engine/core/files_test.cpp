/*
 * Exercises the file helpers against a real temporary folder: atomic writes, private permissions,
 * the start-up sweep of leftovers, and plain folder operations. Each test makes its own
 * ScopedTempDir, acts through eng::Files, then inspects the result with reads, listings or direct
 * POSIX calls. Where a failure should or should not be reported, a ScopedLogCapture is opened
 * before the call so that its lines can be examined.
 */
#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

TEST(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    test::ScopedTempDir dir;
    const std::string path = dir.file("settings.cfg");
    // The first text is longer on purpose: overwriting in place without truncating would leave its
    // tail behind "second".
    ASSERT_TRUE(eng::Files::write_text_atomic(path, "first version, longer than the second"));
    ASSERT_TRUE(eng::Files::write_text_atomic(path, "second"));
    EXPECT_EQ(eng::Files::read_text(path), "second");
    EXPECT_EQ(eng::Files::list_dir(dir.path()), std::vector<std::string>{"settings.cfg"});
}

// Uses lstat, so a link reports its own mode and not its target's. A failed call gives 0, which
// matches none of the modes expected below.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Whatever the umask, what we write is the user's alone, and a link planted where a temporary
// file would go (or at the file itself) never redirects the write to the file it points at.
TEST(Files, WritesArePrivateAndNeverFollowAPlantedLink) {
    test::ScopedTempDir dir;
    // With the umask cleared, the modes seen later come from the code that creates the files and
    // not from the environment. The umask belongs to the whole process, so it is put back before
    // the checks.
    const mode_t old_mask = ::umask(0);
    ASSERT_TRUE(eng::Files::make_dirs(dir.file("user/saves")));
    const std::string path = dir.file("user/saves/autosave.json");
    ASSERT_TRUE(eng::Files::write_text_atomic(path, "{}"));
    std::FILE* log = eng::Files::create_private(dir.file("user/test_log.jsonl"));
    ASSERT_NE(log, nullptr);
    std::fclose(log);
    ::umask(old_mask);
    EXPECT_EQ(mode_of(dir.file("user")), 0700u);
    EXPECT_EQ(mode_of(dir.file("user/saves")), 0700u);
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_EQ(mode_of(dir.file("user/test_log.jsonl")), 0600u);
    EXPECT_EQ(eng::Files::create_private(dir.file("user/test_log.jsonl")), nullptr) << "never reopened";

    const std::string victim = dir.file("victim.txt");
    ASSERT_TRUE(eng::Files::write_text_atomic(victim, "precious"));
    std::filesystem::create_symlink(victim, dir.file("user/planted.jsonl"));
    EXPECT_EQ(eng::Files::create_private(dir.file("user/planted.jsonl")), nullptr);
    std::filesystem::create_symlink(victim, path + ".tmp.0000000000000000");
    // The real save has to go first, because create_symlink fails when the name is taken.
    std::filesystem::remove(path);
    std::filesystem::create_symlink(victim, path);
    // The rename swaps the directory entry, so the link at this path becomes a regular file and
    // the victim keeps "precious".
    ASSERT_TRUE(eng::Files::write_text_atomic(path, "new save"));
    EXPECT_EQ(eng::Files::read_text(victim), "precious");
    EXPECT_EQ(eng::Files::read_text(path), "new save");
    EXPECT_FALSE(std::filesystem::is_symlink(path)) << "the link itself is replaced";
}

// What a killed write left is swept at start; what another instance on the same folder is writing
// right now (locked, or newer than this start) never is.
TEST(Files, StartUpSweepRemovesOnlyOurOwnStaleTemporaries) {
    test::ScopedTempDir dir;
    // Old enough to fall well before the time handed to the sweep, so age does not protect these
    // files; their name or a lock has to.
    const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name :
         {"save.json.tmp.0123456789abcdef", "settings.cfg.tmp.fedcba9876543210", "save.json.tmp.123.4",
          "notes.tmp.txt", "save.json", "held.json.tmp.00000000000000bb"}) {
        ASSERT_TRUE(eng::Files::write_text_atomic(dir.file(name), "x"));
        std::filesystem::last_write_time(dir.file(name), an_hour_ago);
    }
    // Carries a matching name but was written just before the sweep, and is expected to stay.
    ASSERT_TRUE(eng::Files::write_text_atomic(dir.file("fresh.json.tmp.00000000000000cc"), "x"));
    std::filesystem::create_symlink(dir.file("save.json"), dir.file("link.tmp.00000000000000aa"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a sweep that simply
    // opened every matching name would hang here.
    ASSERT_EQ(::mkfifo(dir.file("fifo.tmp.00000000000000dd").c_str(), 0600), 0);
    // flock locks belong to the open file description, so this descriptor conflicts with one
    // opened by the sweep even inside the same process, and can stand for another instance.
    const int held = ::open(dir.file("held.json.tmp.00000000000000bb").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The two removed are save.json.tmp.0123456789abcdef and settings.cfg.tmp.fedcba9876543210:
    // old, unlocked regular files whose suffix is sixteen hex digits. "save.json.tmp.123.4" and
    // "notes.tmp.txt" lack that form.
    EXPECT_EQ(eng::Files::remove_stale_temporaries(dir.path(), std::chrono::system_clock::now()), 2);
    ::close(held);
    EXPECT_EQ(eng::Files::list_dir(dir.path()),
              (std::vector<std::string>{"fifo.tmp.00000000000000dd", "fresh.json.tmp.00000000000000cc",
                                        "held.json.tmp.00000000000000bb", "link.tmp.00000000000000aa",
                                        "notes.tmp.txt", "save.json", "save.json.tmp.123.4"}));
}

TEST(Files, TextRoundTripsByteForByte) {
    test::ScopedTempDir dir;
    const std::string path = dir.file("blob.bin");
    // The explicit length of 8 keeps the NUL, at which a plain C string would end. "end" is added
    // separately because its 'e' would otherwise be read as part of the last hex escape.
    const std::string bytes = std::string("a\0b\r\n\xEF\xBB\xBF", 8) + "end";
    ASSERT_TRUE(eng::Files::write_text_atomic(path, bytes));
    EXPECT_EQ(eng::Files::read_text(path), bytes);
    ASSERT_TRUE(eng::Files::write_text_atomic(path, ""));
    // An empty file gives an empty string, distinct from the nullopt of a file that could not be
    // read.
    EXPECT_EQ(eng::Files::read_text(path), "");
}

TEST(Files, FailedWriteNamesThePathAndKeepsWhatWasThere) {
    test::ScopedTempDir dir;
    {
        test::ScopedLogCapture capture;
        // The parent folder does not exist, and the write reports that instead of creating it.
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
        // The listing shows that the temporary file was cleaned up after the failed rename.
        EXPECT_EQ(eng::Files::list_dir(dir.path()), std::vector<std::string>{"blocked"});
    }
}

TEST(Files, ReadTextRefusesMissingFilesAndFolders) {
    test::ScopedTempDir dir;
    test::ScopedLogCapture capture;
    EXPECT_EQ(eng::Files::read_text(dir.file("nothing.json")), std::nullopt);
    EXPECT_EQ(eng::Files::read_text(dir.path()), std::nullopt);
    // A missing file is an ordinary answer here, so nothing is logged and the caller decides
    // whether it matters.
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
    // Names come back sorted, folders among files, although "z.txt" was written before "m.txt".
    EXPECT_EQ(eng::Files::list_dir(dir.file("a")), (std::vector<std::string>{"b", "m.txt", "z.txt"}));
    EXPECT_TRUE(eng::Files::list_dir(dir.file("nope")).empty());

    // The target already exists, and the rename replaces its content.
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
        // This folder is empty, so a general remove call such as std::filesystem::remove would
        // delete it. remove_file must refuse.
        EXPECT_FALSE(eng::Files::remove_file(nested));
        EXPECT_TRUE(eng::Files::is_dir(nested));
    }
}

}  // namespace
