/*
 * Drives the round bookkeeping of a fixture board directly, without playing a shot: where landed
 * balls go, how many regeneration layers generated balls get, and how bumps are counted.
 */
#include "game/board/runtime/board_round_runtime.h"

#include <gtest/gtest.h>

#include "game/board/actors/ball.h"
#include "tests/support/board_runtime_fixture.h"

namespace {

TEST(BoardRoundRuntime, OnlyOwnedBallsWithoutASkipMarkReachTheDiscardPile) {
    test::BoardRuntimeFixture board;
    game::BoardRoundRuntime& rounds = *board.controller.rounds();
    auto owned = test::BoardRuntimeFixture::ball_item("ball_a", false);
    auto refired = test::BoardRuntimeFixture::ball_item("ball_b", false);
    board.database.add_item(owned, false);
    board.database.add_item(refired, false);
    // Marking the same ball twice leaves one mark, and the temporary ball gets none, hence the
    // size of 1.
    rounds.record_refire_discard_skip(refired);
    rounds.record_refire_discard_skip(refired);
    rounds.record_refire_discard_skip(test::BoardRuntimeFixture::ball_item("ball_temp", true));
    EXPECT_EQ(rounds.refired_ball_ids_pending_discard_skip().size(), 1u);

    for (const auto& item : {owned, refired, test::BoardRuntimeFixture::ball_item("ball_temp", true)}) {
        game::Ball* ball = board.controller.balls()->drop_ball(item, {300.0f, 400.0f});
        ASSERT_NE(ball, nullptr);
        // ball_a goes to the discard pile, ball_b spends its mark and stays out, and the temporary
        // ball is not discarded either; the three count as landed all the same and leave the pool.
        rounds.finalize_landed_ball_without_score(ball);
    }
    EXPECT_EQ(rounds.discard_pile(), std::vector<std::string>{"ball_a"});
    EXPECT_TRUE(rounds.refired_ball_ids_pending_discard_skip().empty());
    EXPECT_EQ(rounds.get_balls_landed_count(), 3);
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 0);
    rounds.erase_discarded_ball("ball_a");
    EXPECT_TRUE(rounds.discard_pile().empty());
}

TEST(BoardRoundRuntime, GeneratedBallsAreToppedUpToTheRoundLayers) {
    test::BoardRuntimeFixture board;
    game::BoardRoundRuntime& rounds = *board.controller.rounds();
    rounds.add_round_generated_ball_regeneration_layers(3);
    // A negative amount is ignored rather than subtracted: the cases below top up to 3, not to 1.
    rounds.add_round_generated_ball_regeneration_layers(-2);
    struct Case {
        int64_t pending_before;
        int64_t pending_after;
    };
    // Raises the count to at least 3: 1 becomes 3, while 5 keeps its higher count.
    for (const Case c : {Case{1, 3}, Case{3, 3}, Case{5, 5}}) {
        auto item = test::BoardRuntimeFixture::ball_item();
        item->pending_regeneration_refires = c.pending_before;
        rounds.apply_round_generated_ball_regeneration(item);
        EXPECT_EQ(item->pending_regeneration_refires, c.pending_after) << c.pending_before;
    }
    rounds.notify_round_start_local();
    EXPECT_EQ(rounds.round_generated_ball_regeneration_layers(), 0);
}

TEST(BoardRoundRuntime, BumpFlushOnlyRaisesTheHighest) {
    test::BoardRuntimeFixture board;
    game::BoardRoundRuntime& rounds = *board.controller.rounds();
    board.run.bumps_highest_this_run = 35;
    game::Ball* ball =
        board.controller.balls()->drop_ball(test::BoardRuntimeFixture::ball_item(), {300.0f, 400.0f});
    ball->set_bumps_this_fire(20);
    rounds.flush_ball_bump_stats(ball);
    EXPECT_EQ(board.run.bumps_highest_this_run, 35);
    ball->set_bumps_this_fire(40);
    // 40 beats 35 and replaces it; flushing twice changes nothing more, as the highest is a
    // maximum and not a sum.
    rounds.flush_ball_bump_stats(ball);
    rounds.flush_ball_bump_stats(ball);
    EXPECT_EQ(board.run.bumps_highest_this_run, 40);
    // The round's own count moves with the impact, not with the flushes before it.
    rounds.on_peg_impacted();
    EXPECT_EQ(board.run.bumps_this_round, 1);
}

}  // namespace
