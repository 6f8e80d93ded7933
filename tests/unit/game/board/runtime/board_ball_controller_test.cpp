/*
 * Exercises the board's ball controller on a fixture board: dropping balls, choosing start
 * positions, measuring play bounds, carrying launch modifiers across and teleporting. Each test
 * builds its own fixture and reaches the controller through it, so no state passes between tests.
 * The teleport tests also step frames by hand and listen to the feedback text signal, because a
 * teleport runs over time rather than inside the call that starts it.
 */
#include "game/board/runtime/board_ball_controller.h"

#include <gtest/gtest.h>

#include "game/board/actors/ball.h"
#include "game/board/layout/board_wall.h"
#include "game/items/stat_block.h"
#include "game/items/stat_duration.h"
#include "game/items/stat_modifier.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

TEST(BoardBallController, PlayerDropStartsTheShotAndConsumesThePendingCount) {
    test::BoardRuntimeFixture board;
    game::BoardBallController& balls = *board.controller.balls();
    balls.set_player_drop_pending_count_after_drop(3);
    // The third argument marks this as the player's drop. The later call leaves it out and
    // therefore counts as a rule's drop.
    game::Ball* ball =
        balls.drop_ball(test::BoardRuntimeFixture::ball_item(), balls.get_board_launch_point(), true);
    ASSERT_NE(ball, nullptr);
    // The stored 3 is used up by the drop, and -1 is left to mean that no count is waiting.
    EXPECT_EQ(balls.player_drop_pending_count_after_drop, -1);
    EXPECT_TRUE(board.controller.shot_budget()->active);
    EXPECT_EQ(board.controller.shot_budget()->shot_sequence, 1);
    EXPECT_TRUE(board.controller.action_resolver()->has_pending_actions());

    // A rule's drop leaves the stored count and the shot alone.
    balls.set_player_drop_pending_count_after_drop(2);
    balls.drop_ball(test::BoardRuntimeFixture::ball_item(), {300.0f, 80.0f});
    EXPECT_EQ(balls.player_drop_pending_count_after_drop, 2);
    EXPECT_EQ(board.controller.shot_budget()->shot_sequence, 1);
    EXPECT_EQ(balls.get_active_ball_count(), 2);
}

TEST(BoardBallController, RandomStartsStayInsideTheDropAreaMargin) {
    test::BoardRuntimeFixture board;
    game::BoardBallController& balls = *board.controller.balls();
    // One sample could land inside the margin by luck, so many are drawn.
    for (int index = 0; index < 200; ++index) {
        const eng::Vector2 at = balls.get_random_ball_global_start_position();
        EXPECT_GE(at.x, 118.0f);
        EXPECT_LE(at.x, 602.0f);
        EXPECT_GE(at.y, 58.0f);
        EXPECT_LE(at.y, 142.0f);
    }
    // The launch point is the middle of the random ranges: (118 + 602) / 2 = 360 and (58 + 142) /
    // 2 = 100.
    const eng::Vector2 centre = balls.get_board_launch_point();
    EXPECT_FLOAT_EQ(centre.x, 360.0f);
    EXPECT_FLOAT_EQ(centre.y, 100.0f);
}

TEST(BoardBallController, ThePlayBoundsAreTheWallsInnerFacesTheDropAreaTopAndAboveTheBuckets) {
    test::BoardRuntimeFixture board;
    // Without walls the key is absent instead of holding a default, so a caller has to test for it
    // before reading.
    EXPECT_FALSE(board.controller.balls()->get_board_play_bounds(12.0).has("left")) << "no walls yet";
    auto* walls = board.board->make_child<eng::Node>("Walls");
    walls->make_child<game::BoardWall>("LeftWall", eng::Vector2(40.0, 1400.0))->set_position({0.0, 640.0});
    auto* right = walls->make_child<game::BoardWall>("RightWall", eng::Vector2(40.0, 1400.0));
    right->set_position({720.0, 640.0});
    right->set_scale({2.0, 1.0});
    board.buckets->set_position({0.0, 1100.0});
    const eng::Dictionary bounds = board.controller.balls()->get_board_play_bounds(12.0);
    // The left wall is centred on x 0 and 40 wide, so its inner face is at 20; the margin of 12
    // makes 32.
    EXPECT_DOUBLE_EQ(bounds.get("left").as_float(), 32.0);
    // Scale 2 makes the right wall 80 wide, putting its inner face at 720 - 40 = 680, and 680 - 12
    // = 668.
    EXPECT_DOUBLE_EQ(bounds.get("right").as_float(), 668.0) << "a scaled wall is that much wider";
    EXPECT_DOUBLE_EQ(bounds.get("top").as_float(), 40.0);
    EXPECT_DOUBLE_EQ(bounds.get("bottom").as_float(), 1010.0);
}

TEST(BoardBallController, SnapshotsRestoreWithoutTheirMultiplierWhenAsked) {
    test::BoardRuntimeFixture board;
    game::BoardBallController& balls = *board.controller.balls();
    auto source = test::BoardRuntimeFixture::ball_item();
    source->ensure_stat_block().set_modifier(
        game::StatModifier::make("launch_mult", "multiplier", "flat_add", 2.0, game::StatDuration::LAUNCH));
    source->ensure_stat_block().set_modifier(
        game::StatModifier::make("launch_damage", "damage", "flat_add", 1.0, game::StatDuration::LAUNCH));
    source->ensure_stat_block().set_modifier(
        game::StatModifier::make("run_damage", "damage", "flat_add", 1.0, game::StatDuration::RUN));
    const auto snapshot = game::BoardBallController::snapshot_launch_stat_modifiers(source);
    // Three modifiers were set, but only the two with LAUNCH duration are taken; the RUN one stays
    // out.
    ASSERT_EQ(snapshot.size(), 2u);

    auto target = test::BoardRuntimeFixture::ball_item();
    // The final true leaves out modifiers of the multiplier stat, so one of the two entries
    // reaches the target.
    balls.restore_launch_snapshots(target, snapshot, {}, true);
    ASSERT_EQ(target->stat_block->get_modifiers().size(), 1u);
    EXPECT_EQ(target->stat_block->get_modifiers()[0]->stat_id, "damage");
    // Copies are set, so the snapshot is never shared with live state.
    EXPECT_NE(target->stat_block->get_modifiers()[0], snapshot[1]);
}

TEST(BoardBallController, ACancelledTeleportGivesTheBodyItsCallbacksAndScaleBack) {
    test::BoardRuntimeFixture board;
    // Effects stay open until the test completes their handles, which keeps the teleport from
    // finishing early.
    board.hold_vfx = true;
    std::vector<std::string> texts;
    board.controller.events().feedback_text.connect(
        [&](std::string text, eng::Vector2, eng::Color) { texts.push_back(std::move(text)); });
    game::BoardBallController& balls = *board.controller.balls();
    game::Ball* ball = balls.drop_ball(test::BoardRuntimeFixture::ball_item(), {300.0f, 400.0f});
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(balls.teleport_ball_to_top(ball, nullptr));
    // A ball already on its way refuses a second teleport.
    EXPECT_FALSE(balls.teleport_ball_to_top(ball, nullptr));
    // Six frames of 0.05 make 0.3 seconds, enough for the body to be suspended with its updates
    // off.
    board.frames(6, 0.05);
    ASSERT_TRUE(ball->is_teleporting());
    ASSERT_FALSE(ball->is_update_enabled());

    // The reset arrives mid-teleport, so it has to undo the suspension itself: flag, both update
    // callbacks and visual scale.
    balls.reset_round_runtime();
    EXPECT_FALSE(ball->is_teleporting());
    EXPECT_TRUE(ball->is_update_enabled());
    EXPECT_TRUE(ball->is_physics_update_enabled());
    ASSERT_NE(ball->visual_container(), nullptr);
    EXPECT_FLOAT_EQ(ball->visual_container()->get_scale().x, 1.0f);

    // The held effects complete only after the reset, giving any continuation still waiting on
    // them its chance to run.
    for (const auto& request : board.vfx) {
        if (request->handle) {
            request->handle->complete();
        }
    }
    board.frames(40, 0.05);
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "Teleport") == texts.end());

    auto spike = test::BoardRuntimeFixture::ball_item();
    spike->teleport_immune = true;
    game::Ball* spike_ball = balls.drop_ball(spike, {320.0f, 400.0f});
    EXPECT_FALSE(balls.teleport_ball_to_top(spike_ball, nullptr));
}

TEST(BoardBallController, AFinishedTeleportShowsItsText) {
    // Declared before the board, so the texts are in place when the board is built and outlast it.
    test::ScopedShippedTexts shipped_texts;
    test::BoardRuntimeFixture board;
    std::vector<std::string> texts;
    board.controller.events().feedback_text.connect(
        [&](std::string text, eng::Vector2, eng::Color) { texts.push_back(std::move(text)); });
    game::BoardBallController& balls = *board.controller.balls();
    game::Ball* ball = balls.drop_ball(test::BoardRuntimeFixture::ball_item(), {300.0f, 400.0f});
    ASSERT_TRUE(balls.teleport_ball_to_top(ball, nullptr));
    // Effects are not held here, so 40 frames of 0.05, or 2 seconds, carry the teleport to its
    // end.
    board.frames(40, 0.05);
    EXPECT_FALSE(balls.is_teleporting(ball));
    EXPECT_FALSE(ball->is_teleporting());
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "Teleport") != texts.end());
    // Smaller y is higher: the ball was dropped at 400 and must now be near the top.
    EXPECT_LT(ball->get_global_position().y, 160.0f);
}

}  // namespace
