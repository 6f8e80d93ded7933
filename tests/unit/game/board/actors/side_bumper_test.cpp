/*
 * Checks the two halves of a SideBumper rebound: the speed is scaled from the incoming speed and
 * clamped, then apply_center_rebound replaces the ball's velocity with that speed pointed inward
 * and adds spin. Gravity and contacts play no part, since the methods are called directly.
 */
#include "game/board/actors/side_bumper.h"

#include <gtest/gtest.h>

#include "game/board/actors/ball.h"
#include "tests/support/board_actors_fixture.h"

namespace {

TEST(SideBumper, ReboundSpeedIsClampedBetweenItsLimits) {
    game::SideBumper bumper;
    struct Case {
        double incoming, rebound;
    };
    // The factor is 1.08: 900 gives 972, 2000 would give 2160 and is capped at 1120, and 722 gives
    // 779.76, just under the floor of 780.
    for (const Case& c : {Case{0.0, 780.0}, Case{900.0, 972.0}, Case{2000.0, 1120.0}, Case{722.0, 780.0}}) {
        EXPECT_NEAR(bumper.rebound_speed(c.incoming), c.rebound, 1e-9) << c.incoming;
    }
}

TEST(SideBumper, ThrowsTowardTheMiddleWithSpinWhateverTheIncomingDirection) {
    test::BoardActorsStage board(false);
    auto* ball = board.host->make_child<game::Ball>();
    test::BoardActorsStage::drop(*ball, {360.0, 300.0}, test::BoardActorsStage::ball_item());
    struct Case {
        game::SideBumper::Side side;
        double bias;
        eng::Vector2 direction;
        double spin_sign;
    };
    for (const Case& c : {Case{game::SideBumper::Side::LEFT, 0.0, {1.0, 0.0}, 1.0},
                          Case{game::SideBumper::Side::RIGHT, 0.0, {-1.0, 0.0}, -1.0},
                          Case{game::SideBumper::Side::LEFT, 0.2, {0.98058, 0.19612}, 1.0}}) {
        game::SideBumper bumper("Bumper", c.side);
        bumper.center_rebound_vertical_bias = c.bias;
        // This speed is about 583, so the floor of 780 applies in every case. A bias of 0.2
        // normalises (1, 0.2) to (0.98058, 0.19612), and the spin is 780 * 0.018 = 14.04.
        ball->set_linear_velocity({300.0, -500.0});
        bumper.apply_center_rebound(*ball);
        const eng::Vector2 v = ball->get_linear_velocity();
        EXPECT_NEAR(v.x / 780.0, c.direction.x, 1e-4);
        EXPECT_NEAR(v.y / 780.0, c.direction.y, 1e-4);
        EXPECT_NEAR(ball->get_angular_velocity(), c.spin_sign * 14.04, 1e-3);
    }
}

}  // namespace
