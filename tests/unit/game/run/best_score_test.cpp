#include "game/run/best_score_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

class BestScoreTest : public ::testing::Test {
protected:
    void write_file(const std::string& text) {
        eng::Files::make_dirs(eng::Paths::user_path("saves"));
        ASSERT_TRUE(eng::Files::write_text_atomic(BestScoreService::file_path(), text));
    }
    eng::Dictionary read_file() {
        return eng::Json::parse_object(*eng::Files::read_text(BestScoreService::file_path()), "best");
    }

    test::ScopedUserDir user_dir;
    BestScoreService service;
};

TEST_F(BestScoreTest, UpdateWritesOnlyAHigherScore) {
    EXPECT_DOUBLE_EQ(service.load_best_score(), 0.0);
    EXPECT_DOUBLE_EQ(service.update_best_score(150), 150.0);
    const std::string text = *eng::Files::read_text(BestScoreService::file_path());
    // Tab indentation, keys in alphabetical order.
    EXPECT_LT(text.find("\t\"best_score\""), text.find("\t\"saved_at\""));
    EXPECT_LT(text.find("\t\"saved_at\""), text.find("\t\"schema_version\""));
    const eng::Dictionary data = read_file();
    EXPECT_DOUBLE_EQ(data.get("best_score").as_float(), 150.0);
    EXPECT_EQ(data.get("schema_version"), eng::Variant(2));

    EXPECT_DOUBLE_EQ(service.update_best_score(120), 150.0);
    EXPECT_EQ(*eng::Files::read_text(BestScoreService::file_path()), text);
}

TEST_F(BestScoreTest, NegativeOrNonNumericScoresCountAsZero) {
    EXPECT_DOUBLE_EQ(service.update_best_score(-5.0), 0.0);
    EXPECT_FALSE(eng::Files::exists(BestScoreService::file_path()));
    EXPECT_DOUBLE_EQ(service.update_best_score(std::numeric_limits<double>::infinity()), 1e300);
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
        eng::Files::remove_file(BestScoreService::file_path() + ".corrupt");
        write_file(c.text);
        test::ScopedLogCapture log;
        EXPECT_DOUBLE_EQ(service.update_best_score(10), 10.0) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
        EXPECT_EQ(eng::Files::read_text(BestScoreService::file_path() + ".corrupt"), std::string(c.text));
        EXPECT_DOUBLE_EQ(service.load_best_score(), 10.0);
    }
}

TEST_F(BestScoreTest, AFailedWriteWarnsWithThePath) {
    // A folder standing where the file goes makes the write fail.
    ASSERT_TRUE(eng::Files::make_dirs(BestScoreService::file_path()));
    test::ScopedLogCapture log;
    service.save_best_score(80);
    EXPECT_TRUE(
        log.contains("BestScoreService: failed to write best score file: " + BestScoreService::file_path()));
}

}  // namespace
}  // namespace game
