/*
 * Plays whole rounds on the board scene with its real runtimes and counts what reaches the event
 * bus, the run state and the shot report. Tests start a round, step the harness until the board is
 * ready, then launch aimed balls or inject one command or signal by hand. Counters are connected
 * before the event they count, since a connection sees later emissions only. Extra time is stepped
 * before most final checks, so that deferred work finishes and a duplicate would show.
 */
#include "game/board/board_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/commands/add_score_command.h"
#include "game/board/layout/board_area.h"
#include "game/board/runtime/board_ball_controller.h"
#include "game/board/runtime/shot_score_attribution.h"
#include "game/core/test_logger.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/run/items_database.h"

#include "game/board/actors/bucket.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/gameplay_controller.h"
#include "game/board/hud/round_warmup.h"
#include "game/board/runtime/board_round_runtime.h"
#include "game/run/game_event_bus.h"
#include "tests/support/play_screen_harness.h"

namespace {

using game::BoardTurnPhase;
using FlowState = game::GameState::FlowState;

// The whole road over the real runtimes: balls fall through the real pegs into real buckets,
// score reaches the run through the feedback presenter, and the round ends once.
TEST(BoardSceneRealBoardTest, EveryBallFallsAndTheRoundEndsOnce) {
    test::PlayScreenHarness h(false);
    ASSERT_NE(h.scene->gameplay(), nullptr);
    int ended = 0;
    // Both outcomes feed one counter, because real physics decides whether the target is reached;
    // the test asks only that the round ends exactly once.
    h.context->bus->round_cleared.connect([&ended] { ++ended; });
    h.context->bus->round_failed.connect([&ended] { ++ended; });
    h.scene->begin_round();
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
    const size_t balls = h.scene->pending_balls().size();
    size_t launched = 0;
    while (h.scene->turn_phase() != BoardTurnPhase::ROUND_FINISHING) {
        // The wait also accepts round finishing: after the last ball no further drop is allowed,
        // so waiting for the drop alone would run into the 60 second limit and fail.
        ASSERT_TRUE(h.run_until(
            [&h] {
                return h.scene->can_player_drop() || h.scene->turn_phase() == BoardTurnPhase::ROUND_FINISHING;
            },
            60.0));
        // The phase may have ended the wait instead, so the drop is tested again before launching;
        // otherwise the launch count would exceed the queue.
        if (h.scene->can_player_drop()) {
            h.scene->launch_aimed_ball();
            ++launched;
        }
    }
    EXPECT_EQ(launched, balls);
    // The bound grows with the queue: five balls need more than 300 physics frames, so balls that
    // landed at once would fail here.
    EXPECT_GT(h.stage.get_physics_frame_count(), balls * 60) << "each ball takes time to fall";
    EXPECT_GT(h.run().score, 0.0) << "landings scored";
    ASSERT_TRUE(h.run_until([&ended] { return ended == 1; }, 5.0));
    // The end signal may be seen after the flow has already moved on, so a cleared round can stand
    // at clearing, reward or the next ready board. A lost round stands at failed.
    const FlowState ended_in = h.state().flow_state();
    EXPECT_TRUE(ended_in == FlowState::FAILED || ended_in == FlowState::CLEARING ||
                ended_in == FlowState::REWARD || ended_in == FlowState::BOARD_READY);
    // One more second gives a second end signal the time to arrive before the counter is checked
    // again.
    h.run_seconds(1.0);
    EXPECT_EQ(ended, 1);
}

// Each ball landing asks for the landing sound once; a bucket card refresh alone asks for none.
TEST(BoardSceneRealBoardTest, EveryLandingRequestsTheLandingSoundOnce) {
    test::PlayScreenHarness h(false);
    ASSERT_NE(h.scene->gameplay(), nullptr);
    int landing_sounds = 0;
    h.context->bus->bucket_land_audio_requested.connect([&landing_sounds](double) { ++landing_sounds; });
    h.scene->begin_round();
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
    int64_t landings = 0;
    while (h.scene->turn_phase() != BoardTurnPhase::ROUND_FINISHING) {
        ASSERT_TRUE(h.run_until(
            [&h] {
                return h.scene->can_player_drop() || h.scene->turn_phase() == BoardTurnPhase::ROUND_FINISHING;
            },
            60.0));
        // Read after each wait and before the next launch. The last pass ends in round finishing
        // without a launch, so the value kept is the one that includes the final ball.
        landings = h.scene->gameplay()->rounds()->get_balls_landed_count();
        if (h.scene->can_player_drop()) {
            h.scene->launch_aimed_ball();
        }
    }
    // With fewer than two landings, one sound per landing could not be told from one sound per
    // round.
    ASSERT_GE(landings, 2);
    EXPECT_EQ(landing_sounds, landings);

    eng::Node* buckets = h.scene->board()->find_child("BucketsContainer");
    ASSERT_NE(buckets, nullptr);
    auto* bucket = dynamic_cast<game::Bucket*>(buckets->get_child(0));
    ASSERT_NE(bucket, nullptr);
    // The connection stays alive, so the counter is cleared here to measure the refresh apart from
    // the landings before it.
    landing_sounds = 0;
    h.scene->gameplay()->events().bucket_cards_refresh.emit(bucket);
    h.run_seconds(0.5);
    EXPECT_EQ(landing_sounds, 0);
}

// A real board waiting for its first shot, its entry motions over: what one event on the board's
// stream reaches.
class BoardSceneStreamTest : public ::testing::Test {
protected:
    // The extra half second lets the entry motions end, so that their effects do not fall into the
    // counts a test takes. A failed ASSERT here makes the test framework skip the test body.
    void SetUp() override {
        ASSERT_NE(h.scene->gameplay(), nullptr);
        h.scene->begin_round();
        ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
        h.run_seconds(0.5);
    }

    test::PlayScreenHarness h{false};
};

// One committed score is one event on the board's stream, and the play screen shows each part
// of it once: the text, the shake, the haptic pulse and the HUD refresh.
TEST_F(BoardSceneStreamTest, OneScoreReachesTheTextTheShakeTheHapticAndTheHudOnce) {
    int texts = 0;
    int shakes = 0;
    int haptics = 0;
    h.context->bus->feedback_text_requested.connect(
        [&texts](const std::string&, eng::Vector2, eng::Color) { ++texts; });
    h.context->bus->screen_shake_requested.connect([&shakes](double, double) { ++shakes; });
    h.context->bus->haptic_feedback_requested.connect([&haptics](double) { ++haptics; });
    // Round entry has already updated the HUD, so the checks compare with values taken just before
    // the commit.
    const int64_t hud_before = h.scene->hud_update_count();
    const double score_before = h.run().score;

    auto speed = game::AddScoreCommand::make(eng::Variant(40.0), {300.0f, 600.0f});
    speed->feedback_style = "speed_score";
    // The commit goes through the board's own dispatcher, and the stepped time that follows lets
    // the text, shake, haptic and HUD work come out.
    h.scene->gameplay()->commands()->command_dispatcher()->commit(speed, nullptr, {});
    h.run_seconds(0.5);

    EXPECT_DOUBLE_EQ(h.run().score, score_before + 40.0);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(haptics, 1);
    EXPECT_EQ(h.scene->hud_update_count(), hud_before + 1);
}

// A single score far beyond the round's target widens the tiers the round's large score texts
// are made for, as soon as it is on the board's stream.
TEST_F(BoardSceneStreamTest, AShownScoreWidensTheLargeTextsTiersAheadOfTheNextOne) {
    auto* warmup = dynamic_cast<game::RoundWarmup*>(h.scene->find_child(game::RoundWarmup::NODE_NAME));
    ASSERT_NE(warmup, nullptr);
    const double reach = warmup->mega_reach();
    const size_t texts = warmup->texts().size();
    // Ten times the present reach is certain to lie outside the prepared tiers. With a reach of
    // 5,000 the score is 50,000, and the widened reach must be 1,000 times that, 50,000,000.
    const double amount = 10.0 * reach;
    h.scene->gameplay()->commands()->command_dispatcher()->commit(
        game::AddScoreCommand::make(eng::Variant(amount), {300.0f, 600.0f}), nullptr, {});
    h.run_seconds(0.5);
    EXPECT_DOUBLE_EQ(warmup->mega_reach(), 1000.0 * amount);
    EXPECT_GT(warmup->texts().size(), texts) << "the new tiers' characters are queued";
}

// A peg slot's impact goes straight to the board's impact handler and, through the board's
// stream, to the play screen: one bump counted, one shake, one haptic pulse, one peg sound.
TEST_F(BoardSceneStreamTest, OnePegImpactIsCountedShakenFeltAndHeardOnce) {
    const std::vector<game::Peg*> slots = h.scene->gameplay()->pegs()->peg_slots();
    ASSERT_FALSE(slots.empty());
    int shakes = 0;
    int haptics = 0;
    int sounds = 0;
    h.context->bus->screen_shake_requested.connect([&shakes](double, double) { ++shakes; });
    h.context->bus->haptic_feedback_requested.connect([&haptics](double) { ++haptics; });
    h.context->bus->peg_impact_audio_requested.connect([&sounds] { ++sounds; });
    const int64_t bumps_before = h.run().bumps_this_round;

    // Emitting the slot's own signal replaces a collision. No ball has been launched, so no other
    // impact can add to the four counts.
    slots.front()->impacted.emit();
    h.run_seconds(0.5);

    EXPECT_EQ(h.run().bumps_this_round, bumps_before + 1);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(haptics, 1);
    EXPECT_EQ(sounds, 1);
}

// Reads a file holding one JSON value per line. Lines that do not parse or are not dictionaries
// are skipped, and a file that cannot be opened gives an empty list, so callers check the size
// before indexing. With a kind given, only records whose "t" field equals it are kept.
std::vector<eng::Dictionary> json_lines(const std::string& path, const std::string& kind = "") {
    std::vector<eng::Dictionary> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::optional<eng::Variant> parsed = eng::Json::parse(line);
        if (parsed && parsed->is_dictionary() &&
            (kind.empty() || parsed->as_dictionary().get("t").as_string() == kind)) {
            out.push_back(parsed->as_dictionary());
        }
    }
    return out;
}

/// The report's switch for one test; the play screen reads it when its runtimes are set up.
class ScopedShotReportSwitch {
public:
    ScopedShotReportSwitch() { ::setenv(game::ShotScoreAttribution::ENV_SWITCH, "", 1); }
    // Runs even when a failed ASSERT leaves the test early, so the variable does not stay set for
    // later tests in the same process.
    ~ScopedShotReportSwitch() { ::unsetenv(game::ShotScoreAttribution::ENV_SWITCH); }
};

// A player's shot over the real runtimes with a ball that a peg generated and the return area
// took: the printed report, its file and the test log tell the same lineage.
TEST(BoardSceneRealBoardTest, TheShotReportFollowsAGeneratedBallAndOneTakenByTheReturnArea) {
    // Declared before the harness, because the switch must be set when the runtimes are built;
    // being destroyed in reverse order, it also outlives them.
    ScopedShotReportSwitch report_switch;
    test::PlayScreenHarness h(false);
    ASSERT_NE(h.scene->gameplay(), nullptr);
    game::ShotScoreAttribution* report = h.scene->gameplay()->rounds()->shot_attribution();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->is_enabled());
    ASSERT_FALSE(report->log_path().empty());
    game::TestLogger& logger = game::TestLogger::instance();
    // The logger is one shared instance, so it is switched off again below once its path has been
    // read.
    logger.set_enabled(true);

    h.scene->begin_round();
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
    // Capture starts right before the launch and ends when the report goes inactive, so the text
    // holds the output of this one shot.
    testing::internal::CaptureStdout();
    h.scene->launch_aimed_ball();
    // The extra ball may be spawned only once the report is active; otherwise there would be no
    // shot to attribute it to.
    ASSERT_TRUE(h.run_until([report] { return report->is_active(); }, 3.0));

    game::ItemsDatabase& database = *h.state().database;
    const std::shared_ptr<game::PegItem> peg = database.get_equipped_pegs().front();
    const std::string peg_id = peg->id();
    game::BoardBallServices::TempSpawn spawn;
    // The spawned ball gets its own clone of the equipped item. The peg set as source item below
    // is what the report must name as the generator.
    spawn.ball_item =
        std::dynamic_pointer_cast<game::BallItem>(database.get_equipped_balls().front()->clone_item());
    spawn.source_item = peg;
    spawn.target = h.scene->gameplay()->balls()->get_board_launch_point();
    game::BallActor* generated = h.scene->gameplay()->balls()->spawn_temp_ball(spawn);
    ASSERT_NE(generated, nullptr);
    auto* area = dynamic_cast<game::BoardArea*>(h.scene->board()->find_child("BallReturnArea"));
    ASSERT_NE(area, nullptr);
    // The signal is emitted by hand, so the generated ball is taken at once and does not depend on
    // where physics would carry it.
    area->body_entered.emit(dynamic_cast<eng::Node*>(generated));

    ASSERT_TRUE(h.run_until([report] { return !report->is_active(); }, 30.0));
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string log_path = logger.get_log_path();
    logger.set_enabled(false);

    EXPECT_NE(printed.find("[SHOT_ATTR] Shot #1 "), std::string::npos);
    EXPECT_NE(printed.find("[SHOT_ATTR] Log " + report->log_path() + "\n"), std::string::npos);
    EXPECT_NE(printed.find("[SHOT_ATTR] Ball Lineage\n"), std::string::npos);
    // The line break directly after "bucket=" is part of the match: a bucket name written there
    // would make the search fail.
    EXPECT_NE(printed.find(" generated_by=" + peg_id + " action#0 landed=true bucket=\n"), std::string::npos)
        << printed;

    const std::vector<eng::Dictionary> written = json_lines(report->log_path());
    ASSERT_EQ(written.size(), 1u);
    const eng::Dictionary& record = written[0];
    EXPECT_EQ(record.get("shot_index").as_int(), 1);
    const eng::Array balls = record.get("balls").as_array();
    // The order matters to the checks below: the launched ball comes first, with no generator, and
    // the ball it shares the shot with comes second.
    ASSERT_EQ(balls.size(), 2u);
    const eng::Dictionary root = balls[0].as_dictionary();
    const eng::Dictionary child = balls[1].as_dictionary();
    EXPECT_EQ(root.get("generated_by_item_id").as_string(), "");
    EXPECT_TRUE(root.get("landed").as_bool());
    EXPECT_NE(root.get("landed_bucket").as_string(), "") << "the dropped ball fell into a bucket";
    EXPECT_EQ(child.get("generated_by_item_id").as_string(), peg_id);
    EXPECT_TRUE(child.get("landed").as_bool());
    EXPECT_EQ(child.get("landed_bucket").as_string(), "") << "the return area is no bucket";
    EXPECT_FALSE(record.get("actions").as_array().empty()) << "the resolver's frames reached the report";

    // The test log holds other records too, so it is filtered by kind. Exactly one must remain,
    // and its score change must equal the one in the report's own file.
    const std::vector<eng::Dictionary> events = json_lines(log_path, "shot_score_attribution");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get("shot_index").as_int(), 1);
    EXPECT_EQ(events[0].get("balls").as_array().size(), 2u);
    EXPECT_EQ(events[0].get("score_delta").as_float(), record.get("score_delta").as_float());
}

}  // namespace
