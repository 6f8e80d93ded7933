/*
 * Tests the report that breaks a shot's score down by the items that caused it. Resolved action
 * frames are recorded between begin_shot and end_shot; ending the shot prints a summary to stdout
 * and appends one JSON record to a log file. The tests read both outputs back, and also cover the
 * switch, number formatting, dropped shots and the choice of log folder. Reporting is off until
 * set_enabled, which opens the log, so the folders must be set before it.
 */
#include "game/board/runtime/shot_score_attribution.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_source.h"
#include "game/actions/gameplay_action.h"
#include "game/core/score_lane.h"
#include "game/items/item.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using game::ShotScoreAttribution;

// A file that can't be opened gives no lines instead of an error, so a log that was never written
// reads as empty.
std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The log holds one JSON object per line, so the last line is the latest shot. An empty log or a
// line that doesn't parse gives an empty dictionary.
eng::Dictionary last_record(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    if (lines.empty()) {
        return {};
    }
    const std::optional<eng::Variant> parsed = eng::Json::parse(lines.back());
    return parsed ? parsed->as_dictionary() : eng::Dictionary();
}

/// A resolved peg hit whose settlement got a base score of 10 and then a peg multiplier of 0.5.
std::shared_ptr<game::ActionFrame> peg_hit_frame(const game::ItemRef& source, int64_t action_id) {
    auto frame = std::make_shared<game::ActionFrame>();
    auto action = game::GameplayAction::make("peg_hit", {}, game::ActionSource::from_system("physics"));
    action->action_id = action_id;
    // The action is its own root, as for a hit that no other action caused.
    action->root_action_id = action_id;
    frame->reset(action);
    // Added in the opposite order to the one expected in the report, so the entries show the order
    // of the lanes and not that of the calls. The settlement must be resolved before the frame is
    // recorded.
    frame->settlement->add(game::ScoreLane::HIT_BASE_SCORE_ADD, 10.0, source);
    frame->settlement->add(game::ScoreLane::PEG_MULTIPLIER_ADD, 0.5, source);
    frame->settlement->resolve();
    return frame;
}

class ShotScoreAttributionTest : public ::testing::Test {
protected:
    ShotScoreAttributionTest() {
        // Sets the folder but leaves reporting off; tests that want a report enable it themselves.
        attribution.set_log_dirs({dir.path()});
        source->display_name = "Lucky Peg";
        source->catalog_id = "peg.lucky";
        source->item_instance_id = "lucky_peg_1";
    }

    // Declared before the attribution, so the folder is still there when the report is destroyed.
    test::ScopedTempDir dir;
    ShotScoreAttribution attribution;
    game::ItemRef source = std::make_shared<game::Item>();
};

// The multiplier lane comes before the score lane, so it multiplies the untouched 1 and the
// score adds on top: the steps are 0.5 (subtotal 1.5) and then 10 (subtotal 11.5).
TEST_F(ShotScoreAttributionTest, AMultiplierBeforeTheBaseScoreStepsFromOne) {
    attribution.set_enabled(true);
    attribution.begin_shot(nullptr, 3);
    attribution.record_action_frame(peg_hit_frame(source, 7));
    // Standard output is captured around end_shot alone, since that is where the report gets
    // printed.
    testing::internal::CaptureStdout();
    attribution.end_shot(42.0);
    const std::string printed = testing::internal::GetCapturedStdout();

    const eng::Dictionary record = last_record(attribution.log_path());
    const eng::Array entries = record.get("entries").as_array();
    ASSERT_EQ(entries.size(), 2u);
    const eng::Dictionary first = entries[0].as_dictionary();
    const eng::Dictionary second = entries[1].as_dictionary();
    EXPECT_EQ(first.get("lane").as_string(), game::ScoreLane::PEG_MULTIPLIER_ADD);
    EXPECT_DOUBLE_EQ(first.get("delta").as_float(), 0.5);
    EXPECT_DOUBLE_EQ(first.get("subtotal").as_float(), 1.5);
    EXPECT_EQ(second.get("lane").as_string(), game::ScoreLane::HIT_BASE_SCORE_ADD);
    EXPECT_DOUBLE_EQ(second.get("delta").as_float(), 10.0);
    EXPECT_DOUBLE_EQ(second.get("subtotal").as_float(), 11.5);
    // The delta leaves out the starting 1: 11.5 - 1 = 10.5, the same as 0.5 + 10.
    EXPECT_DOUBLE_EQ(record.get("score_delta").as_float(), 10.5);
    EXPECT_EQ(record.get("pending_ball_count_after_drop").as_int(), 3);
    const eng::Array sources = record.get("sources").as_array();
    // Both steps come from one item, so they merge into a single source with two entries.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].as_dictionary().get("source_label").as_string(), "Lucky Peg (peg.lucky)");
    EXPECT_EQ(sources[0].as_dictionary().get("entry_count").as_int(), 2);

    // The run score is the 42 handed to end_shot; it isn't worked out from the steps.
    EXPECT_NE(printed.find("[SHOT_ATTR] Shot #1 ball score_delta=10.5 run_score=42\n"), std::string::npos);
    EXPECT_NE(printed.find("[SHOT_ATTR] Log " + attribution.log_path() + "\n"), std::string::npos);
    EXPECT_NE(printed.find("[SHOT_ATTR]   Lucky Peg (peg.lucky)  +10.5  entries=2\n"), std::string::npos);
    EXPECT_NE(printed.find("subtotal=1.5 source=Lucky Peg (peg.lucky)"), std::string::npos);
    EXPECT_NE(printed.find("subtotal=11.5 source=Lucky Peg (peg.lucky)"), std::string::npos);
}

// Values are rounded to two decimals and trailing zeros dropped, so 1.999999999 prints as 2. The
// sign is that of the rounded value: -0.001 becomes 0, and +0 in the signed form.
TEST_F(ShotScoreAttributionTest, NumbersPrintWholeOrWithTwoDecimalsAtAnySize) {
    const struct {
        double value;
        const char* text;
        const char* signed_text;
    } cases[] = {
        {0.0, "0", "+0"},
        {2.5, "2.5", "+2.5"},
        {-3.10, "-3.1", "-3.1"},
        {1.999999999, "2", "+2"},
        {0.126, "0.13", "+0.13"},
        {-0.001, "0", "+0"},
        // Far past the 64-bit range: every digit, no cast that would wrap or saturate.
        {1e20, "100000000000000000000", "+100000000000000000000"},
        {-1e19, "-10000000000000000000", "-10000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShotScoreAttribution::format_number(c.value), c.text) << c.value;
        EXPECT_EQ(ShotScoreAttribution::format_signed(c.value), c.signed_text) << c.value;
    }
    // A 1 followed by 300 more digits, with no exponent and no cut-off by a fixed buffer.
    EXPECT_EQ(ShotScoreAttribution::format_number(1e300).size(), 301u);
}

// The variable is unset first because the process may have inherited it, and again afterwards so
// that later tests don't see it.
TEST_F(ShotScoreAttributionTest, TheVariableSwitchesItOnWhateverItsValue) {
    ::unsetenv(ShotScoreAttribution::ENV_SWITCH);
    EXPECT_FALSE(ShotScoreAttribution::wanted_by_environment());
    ::setenv(ShotScoreAttribution::ENV_SWITCH, "", 1);
    EXPECT_TRUE(ShotScoreAttribution::wanted_by_environment());
    ::unsetenv(ShotScoreAttribution::ENV_SWITCH);

    // Off, nothing is recorded, printed or written.
    attribution.begin_shot(nullptr);
    attribution.record_action_frame(peg_hit_frame(source, 1));
    testing::internal::CaptureStdout();
    attribution.end_shot();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Shots begun while reporting is off don't use up a number.
    EXPECT_EQ(attribution.shot_index(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A round reset drops the open shot: no report, and nothing of it is kept.
TEST_F(ShotScoreAttributionTest, ARoundResetDropsTheOpenShotUnreported) {
    attribution.set_enabled(true);
    // A weak pointer watches the item without keeping it alive.
    std::weak_ptr<game::Item> watched = source;
    attribution.begin_shot(nullptr);
    attribution.record_action_frame(peg_hit_frame(source, 1));
    attribution.drop_open_shot();
    EXPECT_FALSE(attribution.is_active());
    testing::internal::CaptureStdout();
    // With the shot dropped there is nothing to end, so this call prints and writes nothing.
    attribution.end_shot();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(read_lines(attribution.log_path()).empty());
    // The recorded frame was a temporary and is gone, so once the fixture lets go, the item could
    // live on only through the attribution.
    source.reset();
    EXPECT_TRUE(watched.expired()) << "the report holds no item of the dropped shot";

    // The next shot starts clean and is numbered on.
    attribution.begin_shot(nullptr);
    testing::internal::CaptureStdout();
    attribution.end_shot();
    const std::string printed = testing::internal::GetCapturedStdout();
    // The dropped shot was number 1 and its number isn't reused.
    EXPECT_NE(printed.find("[SHOT_ATTR] Shot #2 ball score_delta=0 run_score=0\n"), std::string::npos);
    EXPECT_EQ(printed.find("[SHOT_ATTR]   #"), std::string::npos) << "no steps";
    // A shot without steps still gets its record, with an empty entry list.
    EXPECT_EQ(last_record(attribution.log_path()).get("entries").as_array().size(), 0u);
}

// Two reports opened within the same second do not share (or replace) one file.
TEST_F(ShotScoreAttributionTest, ReportsOpenedTogetherGetTheirOwnFiles) {
    ShotScoreAttribution other;
    // Both reports use the same folder, so their file names have to differ.
    other.set_log_dirs({dir.path()});
    attribution.set_enabled(true);
    other.set_enabled(true);
    ASSERT_FALSE(attribution.log_path().empty());
    ASSERT_FALSE(other.log_path().empty());
    EXPECT_NE(attribution.log_path(), other.log_path());
    EXPECT_EQ(std::filesystem::path(attribution.log_path()).parent_path(), std::filesystem::path(dir.path()));
}

// The fallback folder lies in a place others can write to: it is made private, and one that
// someone else put there (a link, a file) is refused; the report is still printed.
TEST_F(ShotScoreAttributionTest, ASharedFallbackFolderMustBeOurOwnPrivateFolder) {
    // A plain file stands where a parent folder would be needed, so no folder can be made beneath
    // it. Unlike missing permissions, this holds for root too.
    const std::string blocked = dir.file("not_a_folder");
    std::ofstream(blocked) << "x";
    const std::string unusable_user_dir = blocked + "/user";

    const std::string fresh = dir.file("fresh_fallback");
    // Folders are tried in order: the first can't be created, so the log lands in the second.
    attribution.set_log_dirs({unusable_user_dir, fresh});
    attribution.set_enabled(true);
    EXPECT_EQ(std::filesystem::path(attribution.log_path()).parent_path(), std::filesystem::path(fresh));
    struct stat info {};
    // lstat doesn't follow links, so the mode checked is that of the folder itself.
    ASSERT_EQ(::lstat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    attribution.set_enabled(false);

    const std::string target = dir.file("elsewhere");
    std::filesystem::create_directories(target);
    const std::string link = dir.file("linked_fallback");
    std::filesystem::create_directory_symlink(target, link);
    const std::string open_to_all = dir.file("open_fallback");
    // The mode is set by chmod afterwards because the one given at creation is narrowed by the
    // umask.
    std::filesystem::create_directories(open_to_all);
    ::chmod(open_to_all.c_str(), 0777);
    for (const std::string& fallback : {link, blocked, open_to_all}) {
        SCOPED_TRACE(fallback);
        test::ScopedLogCapture log;
        // A new object per folder, so each one's shot is number 1.
        ShotScoreAttribution refused;
        refused.set_log_dirs({unusable_user_dir, fallback});
        refused.set_enabled(true);
        EXPECT_EQ(refused.log_path(), "");
        EXPECT_TRUE(log.contains("[SHOT_ATTR] failed to open log file: "));
        // Without a log file the shot is still reported on stdout, just without the line that
        // names the log.
        refused.begin_shot(nullptr);
        testing::internal::CaptureStdout();
        refused.end_shot();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("[SHOT_ATTR] Shot #1"), std::string::npos);
        EXPECT_EQ(printed.find("[SHOT_ATTR] Log"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_empty(target)) << "nothing written through the link";
    EXPECT_TRUE(std::filesystem::is_empty(open_to_all));
}

}  // namespace
