#include "game/board/board_scene.h"

#include <gtest/gtest.h>

#include "game/board/actors/bucket.h"
#include "game/board/gameplay_controller.h"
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
    h.context->bus->round_cleared.connect([&ended] { ++ended; });
    h.context->bus->round_failed.connect([&ended] { ++ended; });
    h.scene->begin_round();
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
    const size_t balls = h.scene->pending_balls().size();
    size_t launched = 0;
    while (h.scene->turn_phase() != BoardTurnPhase::ROUND_FINISHING) {
        ASSERT_TRUE(h.run_until(
            [&h] {
                return h.scene->can_player_drop() || h.scene->turn_phase() == BoardTurnPhase::ROUND_FINISHING;
            },
            60.0));
        if (h.scene->can_player_drop()) {
            h.scene->launch_aimed_ball();
            ++launched;
        }
    }
    EXPECT_EQ(launched, balls);
    EXPECT_GT(h.stage.get_physics_frame_count(), balls * 60) << "each ball takes time to fall";
    EXPECT_GT(h.run().score, 0.0) << "landings scored";
    ASSERT_TRUE(h.run_until([&ended] { return ended == 1; }, 5.0));
    const FlowState ended_in = h.state().flow_state();
    EXPECT_TRUE(ended_in == FlowState::FAILED || ended_in == FlowState::CLEARING ||
                ended_in == FlowState::REWARD || ended_in == FlowState::BOARD_READY);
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
        landings = h.scene->gameplay()->rounds()->get_balls_landed_count();
        if (h.scene->can_player_drop()) {
            h.scene->launch_aimed_ball();
        }
    }
    ASSERT_GE(landings, 2);
    EXPECT_EQ(landing_sounds, landings);

    eng::Node* buckets = h.scene->board()->find_child("BucketsContainer");
    ASSERT_NE(buckets, nullptr);
    auto* bucket = dynamic_cast<game::Bucket*>(buckets->get_child(0));
    ASSERT_NE(bucket, nullptr);
    landing_sounds = 0;
    h.scene->gameplay()->bucket_cards_refresh_requested.emit(bucket);
    h.run_seconds(0.5);
    EXPECT_EQ(landing_sounds, 0);
}

}  // namespace
