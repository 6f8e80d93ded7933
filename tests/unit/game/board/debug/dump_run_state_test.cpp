/*
 * Drives the play screen's run-state dump from its three ways in: a direct call, a request file in
 * the user folder and the F9 key. The first test parses the written file back and checks its name,
 * key order and content against the run held by the harness. The others watch stdout for the
 * marker line that accompanies a dump, or the log for the warning when the write fails. The user
 * folder is shared static state, so a test that redirects it has to put it back.
 */
#include "game/board/debug/run_state_dump.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/files.h"
#include "engine/core/input_event.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/core/variant.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "tests/support/log_capture.h"
#include "tests/support/play_screen_harness.h"

namespace {

TEST(DumpRunStateTest, WritesOrderedTabIndentedJsonWithoutNonFiniteNumbers) {
    test::PlayScreenHarness h;
    // Appended last, so the checks below can find this entry at layout.size() - 1 whatever pegs
    // the run already has.
    h.run().peg_layout.push_back({"no-such-peg", 7});
    // JSON has no literal for infinity. The text searches below cover the whole file, so no key or
    // value may contain "inf" or "nan" either.
    h.run().luck = std::numeric_limits<double>::infinity();

    testing::internal::CaptureStdout();
    const std::string path = h.scene->dump_debug_run_state();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(out.find("[RUN_STATE_DUMP] " + path), std::string::npos);
    EXPECT_TRUE(
        std::regex_search(path, std::regex(R"(run_state_dump_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.json$)")));

    const std::string text = *eng::Files::read_text(path);
    EXPECT_NE(text.find("\n\t\"level\": "), std::string::npos) << "one tab per level";
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    const eng::Dictionary dump = eng::Json::parse_object(text, "dump");
    const std::vector<std::string> keys = {"level",
                                           "round",
                                           "score",
                                           "target_score",
                                           "wallet_cash",
                                           "luck",
                                           "run_seed",
                                           "content_roll_counters",
                                           "balls_per_run",
                                           "relic_slots",
                                           "seen_permanent_item_counts",
                                           "flow_state",
                                           "item_pool",
                                           "equipped_balls",
                                           "equipped_relics",
                                           "peg_layout",
                                           "board_pegs"};
    // A fatal assert, because entry_at(i) in the loop relies on both sizes being equal. The order
    // is compared too: a new dump field needs its key at the same position in this list.
    ASSERT_EQ(dump.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(dump.entry_at(i).key().as_string(), keys[i]);
    }
    EXPECT_EQ(dump.get("flow_state").as_string(), "BOARD_READY");
    EXPECT_EQ(dump.get("equipped_balls").as_array().size(), h.run().equipped_ball_ids.size());
    const eng::Dictionary ball = dump.get("equipped_balls").as_array()[0].as_dictionary();
    EXPECT_TRUE(ball.has("score_value"));
    EXPECT_EQ(ball.get("id").as_string(), h.run().equipped_ball_ids[0]);
    const eng::Array layout = dump.get("peg_layout").as_array();
    const eng::Dictionary missing = layout[layout.size() - 1].as_dictionary();
    EXPECT_EQ(missing.size(), 1u) << "a missing peg gives its slot only";
    EXPECT_EQ(missing.get("slot").as_int(), 7);
}

TEST(DumpRunStateTest, RequestFileAndF9EachGiveOneDump) {
    test::PlayScreenHarness h;
    const std::string request = eng::Paths::user_path("dump_run_state.request");
    ASSERT_TRUE(eng::Files::write_text_atomic(request, "please"));
    testing::internal::CaptureStdout();
    h.run_seconds(0.6);
    std::string out = testing::internal::GetCapturedStdout();
    // The request is used up by the dump; a file left in place would ask again.
    EXPECT_FALSE(eng::Files::exists(request));
    EXPECT_NE(out.find("[RUN_STATE_DUMP] "), std::string::npos);

    eng::InputEvent key;
    key.type = eng::InputEventType::KEY;
    key.key = eng::Key::F9;
    key.pressed = true;
    testing::internal::CaptureStdout();
    h.stage.push_input(key);
    // Same key, still pressed, now marked as the repeat of a held key. Two pushes must therefore
    // print one marker.
    key.echo = true;
    h.stage.push_input(key);
    out = testing::internal::GetCapturedStdout();
    size_t lines = 0;
    // Resuming one character past the last hit counts a marker once and still finds the next.
    for (size_t at = out.find("[RUN_STATE_DUMP]"); at != std::string::npos;
         at = out.find("[RUN_STATE_DUMP]", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << "auto-repeats are ignored";
}

TEST(DumpRunStateTest, AnUnwritableFolderLogsTheWarning) {
    test::PlayScreenHarness h;
    // Folders cannot be created under /proc, so the write fails even for a privileged user.
    eng::Paths::set_user_dir("/proc/no-such-folder");
    test::ScopedLogCapture log;
    EXPECT_TRUE(h.scene->dump_debug_run_state().empty());
    EXPECT_TRUE(
        log.contains("BoardScene: Failed to write run state dump: /proc/no-such-folder/run_state_dump_"));
    // The folder is set through a static call and would outlast this test, so the harness's own
    // folder is restored.
    eng::Paths::set_user_dir(h.user_dir.path());
}

}  // namespace
