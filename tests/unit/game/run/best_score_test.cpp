/*
 * Checks how the best score is kept both in a file and in memory. The service answers from a score
 * known to the whole process, while the file is written later by a background writer. The tests
 * therefore flush that writer before they look at the disk, and forget the known score after they
 * change the file by hand.
 */
#include "game/run/best_score_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/background_file_writer.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

// user_dir is declared before service, so the user folder is in place before the service is built
// and goes away after it.
class BestScoreTest : public ::testing::Test {
protected:
    // Changes the file behind the process's back, so the score it knows is forgotten too.
    void write_file(const std::string& text) {
        // A write still queued from an earlier call could otherwise land later and replace the
        // text put here.
        eng::BackgroundFileWriter::flush_all();
        eng::Files::make_dirs(eng::Paths::user_path("saves"));
        ASSERT_TRUE(eng::Files::write_text_atomic(BestScoreService::file_path(), text));
        BestScoreService::forget_known_score();
    }
    /// The file as the writer leaves it.
    std::optional<std::string> file_text(const std::string& suffix = "") {
        // The suffix reaches the file next to it, such as ".corrupt" for one that was moved aside.
        eng::BackgroundFileWriter::flush_all();
        return eng::Files::read_text(BestScoreService::file_path() + suffix);
    }
    // Needs an existing file, since the optional is read without a check.
    eng::Dictionary read_file() { return eng::Json::parse_object(*file_text(), "best"); }

    test::ScopedUserDir user_dir;
    BestScoreService service;
};

TEST_F(BestScoreTest, UpdateWritesOnlyAHigherScore) {
    EXPECT_DOUBLE_EQ(service.load_best_score(), 0.0);
    EXPECT_DOUBLE_EQ(service.update_best_score(150), 150.0);
    // Kept whole, saved_at included, so the comparison at the end notices a rewrite and not just a
    // changed score.
    const std::string text = *file_text();
    // Tab indentation, keys in alphabetical order.
    EXPECT_LT(text.find("\t\"best_score\""), text.find("\t\"saved_at\""));
    EXPECT_LT(text.find("\t\"saved_at\""), text.find("\t\"schema_version\""));
    const eng::Dictionary data = read_file();
    EXPECT_DOUBLE_EQ(data.get("best_score").as_float(), 150.0);
    EXPECT_EQ(data.get("schema_version"), eng::Variant(2));

    EXPECT_DOUBLE_EQ(service.update_best_score(120), 150.0);
    EXPECT_EQ(*file_text(), text);
}

TEST_F(BestScoreTest, NegativeOrNonNumericScoresCountAsZero) {
    // -5 counts as 0, which does not beat the starting best of 0, so no file appears.
    EXPECT_DOUBLE_EQ(service.update_best_score(-5.0), 0.0);
    EXPECT_FALSE(file_text().has_value());
    // Infinity is cut to the finite 1e300.
    EXPECT_DOUBLE_EQ(service.update_best_score(std::numeric_limits<double>::infinity()), 1e300);
    // A negative number, a number stored as text, and a missing key in a file whose version is
    // accepted.
    for (const char* stored : {R"({"best_score": -5, "schema_version": 2})", R"({"best_score": "12"})",
                               R"({"schema_version": 1})"}) {
        write_file(stored);
        EXPECT_DOUBLE_EQ(service.load_best_score(), 0.0) << stored;
    }
    write_file(R"({"best_score": 77})");  // no version: read as version 1
    EXPECT_DOUBLE_EQ(service.load_best_score(), 77.0);
}

TEST_F(BestScoreTest, UnusableFilesAreLoggedAndMovedAsideBeforeANewScoreIsWritten) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"[1, 2]", "BestScoreService: failed to parse best score file"},
        {"not json", "BestScoreService: failed to parse best score file"},
        {R"({"best_score": 900, "schema_version": 3})", "BestScoreService: incompatible schema version: 3"},
        {R"({"best_score": 900, "schema_version": 0})", "BestScoreService: incompatible schema version: 0"},
    };
    for (const Case& c : cases) {
        // Removes the file the previous case moved aside, so the check below can only be met by
        // this case.
        eng::Files::remove_file(BestScoreService::file_path() + ".corrupt");
        write_file(c.text);
        test::ScopedLogCapture log;
        // The 900 in the last two cases must not win: a file with a refused version counts as no
        // score, so 10 is a new best.
        EXPECT_DOUBLE_EQ(service.update_best_score(10), 10.0) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
        EXPECT_EQ(file_text(".corrupt"), std::string(c.text));
        EXPECT_DOUBLE_EQ(service.load_best_score(), 10.0);
    }
}

TEST_F(BestScoreTest, TheScoreKnownInTheProcessIsTheAnswerWhileTheFileLags) {
    // write_file makes the process forget its score, so the 40 has to come from the disk before 90
    // can beat it.
    write_file(R"({"best_score": 40, "schema_version": 2})");
    EXPECT_DOUBLE_EQ(service.update_best_score(90), 90.0);
    // Another reader in this process (the next run's game state) gets 90 at once, written or not.
    BestScoreService next_run;
    // A second service object knows the 90 although it never loaded it, because the known score is
    // shared by the process and not held in the object.
    EXPECT_DOUBLE_EQ(next_run.update_best_score(60), 90.0);
    EXPECT_DOUBLE_EQ(next_run.load_best_score(), 90.0);
    // read_file flushes first; the file then holds 90, and the refused 60 has not replaced it.
    EXPECT_DOUBLE_EQ(read_file().get("best_score").as_float(), 90.0);
}

TEST_F(BestScoreTest, AFailedWriteWarnsWithThePath) {
    // A folder standing where the file goes makes the write fail.
    ASSERT_TRUE(eng::Files::make_dirs(BestScoreService::file_path()));
    test::ScopedLogCapture log;
    service.save_best_score(80);
    // Written off the main thread, but the warning is not lost.
    eng::BackgroundFileWriter::flush_all();
    EXPECT_TRUE(
        log.contains("BestScoreService: failed to write best score file: " + BestScoreService::file_path()));
}

}  // namespace
}  // namespace game
