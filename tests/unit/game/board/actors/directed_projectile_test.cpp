/*
 * Covers the directed flight of a ball: how it is aimed, how it ends by time or by bounces, and
 * what it passes through. Each test drops the ball first and then calls start_directed_projectile,
 * which takes over its velocity and switches gravity off. Physics frames are stepped by hand, and
 * projectile_enabled tells whether the flight still runs. When it ends, gravity, drawing mode and
 * collisions return to those of a falling ball.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/board/layout/board_wall.h"
#include "tests/support/board_actors_fixture.h"

namespace {

using test::BoardActorsStage;

TEST(DirectedProjectile, AimIsBentDownwardAndHeldAtFlightSpeed) {
    BoardActorsStage board(false);
    auto* ball = board.host->make_child<game::Ball>();
    struct Case {
        eng::Vector2 start_velocity;
        eng::Vector2 expected_direction;
    };
    const double n = std::sqrt(1.0 + 0.18 * 0.18);
    // A resting ball is aimed straight down, and so is one moving straight up. A level one gets a
    // downward part of 0.18 per unit sideways; dividing by n, about 1.016, brings that direction
    // back to length 1, so the speed stays 720 and does not grow with the bend.
    for (const Case& c : {Case{{0.0, 0.0}, {0.0, 1.0}}, Case{{300.0, 0.0}, {1.0 / n, 0.18 / n}},
                          Case{{0.0, -200.0}, {0.0, 1.0}}}) {
        BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
        ball->set_linear_velocity(c.start_velocity);
        ball->start_directed_projectile();
        const eng::Vector2 v = ball->get_linear_velocity();
        EXPECT_NEAR(v.length(), 720.0, 1e-2);
        EXPECT_NEAR(v.x / 720.0, c.expected_direction.x, 1e-4);
        EXPECT_NEAR(v.y / 720.0, c.expected_direction.y, 1e-4);
        EXPECT_EQ(ball->render_mode_override, game::Ball::RenderModeOverride::FORCE_2D);
        EXPECT_DOUBLE_EQ(ball->get_gravity_scale(), 0.0);
    }
}

TEST(DirectedProjectile, EndsAfterItsTimeAndFallsOnWithTheAfterGravity) {
    BoardActorsStage board(false);
    auto* ball = board.host->make_child<game::Ball>();
    BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
    ball->start_directed_projectile(200.0, 4, 0.25, 0.28, 0.18, 0.0, 0.7);
    // The flight lasts 0.25 s, which is 30 steps of 1/120 s. Checking at 29 and 32 frames leaves
    // room for rounding at the exact end.
    board.physics_frames(29);
    EXPECT_TRUE(ball->projectile_enabled);
    board.physics_frames(3);
    EXPECT_FALSE(ball->projectile_enabled);
    EXPECT_NEAR(ball->get_gravity_scale(), 0.7, 1e-6);
    EXPECT_EQ(ball->render_mode_override, game::Ball::RenderModeOverride::NATIVE);
}

TEST(DirectedProjectile, BouncesOffWallsUntilItsBouncesAreSpent) {
    for (int bounces : {0, 2}) {
        BoardActorsStage board(false);
        for (double x : {100.0, 620.0}) {
            // The walls are 60 wide, so their inner faces stand at 130 and 590. Their height of
            // 4000 keeps the ball between them while it also drifts down.
            board.add_at<game::BoardWall>({x, 300.0}, "Wall", eng::Vector2(60.0, 4000.0));
        }
        auto* ball = board.host->make_child<game::Ball>();
        BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item());
        ball->set_linear_velocity({300.0, 0.0});
        ball->start_directed_projectile(600.0, bounces, 5.0);
        int wall_hits = 0;
        double last_vx = ball->get_linear_velocity().x;
        // The frame limit makes a flight that never ends fail the check below instead of looping
        // for ever.
        for (int frame = 0; frame < 600 && ball->projectile_enabled; ++frame) {
            board.physics_frames(1);
            const double vx = ball->get_linear_velocity().x;
            // A wall hit is seen as a change of sign in the sideways speed, since the downward
            // part of the flight does not turn at a wall.
            if ((vx > 0.0) != (last_vx > 0.0))
                ++wall_hits;
            last_vx = vx;
        }
        EXPECT_FALSE(ball->projectile_enabled) << bounces;
        EXPECT_EQ(ball->projectile_bounces_left, 0) << bounces;
        if (bounces == 2) {
            EXPECT_EQ(wall_hits, 2) << "the flight turns at each of its two bounces";
        }
    }
}

}  // namespace

namespace {

TEST(DirectedProjectile, PiercingFlightPassesPegsAndOtherBallsAndGivesThemBackAfterwards) {
    for (bool pierce : {true, false}) {
        BoardActorsStage board(false);
        test::BoardActorsRecordingBoard links;
        auto* pegs = board.host->make_child<eng::Node>("PegsContainer");
        auto peg_node = std::make_unique<game::Peg>();
        peg_node->set_position({360.0, 400.0});
        game::Peg* peg = pegs->add(std::move(peg_node));
        auto* balls = board.host->make_child<eng::Node>("BallsContainer");
        // The containers are put into the links before the balls are dropped with them, so they
        // are known when the flight starts.
        links.pegs = pegs;
        links.balls = balls;
        auto* ball = balls->make_child<game::Ball>();
        auto* other = balls->make_child<game::Ball>();
        BoardActorsStage::drop(*other, {600.0, 300.0}, BoardActorsStage::ball_item(), &links);
        BoardActorsStage::drop(*ball, {360.0, 300.0}, BoardActorsStage::ball_item(), &links);
        ball->start_directed_projectile(600.0, 4, 0.4, 0.28, 0.18, 0.0, 1.0, pierce);
        eng::PhysicsWorld& world = board.host->world();
        // The exception for the peg exists right after the start, before any physics step, and
        // only for a piercing flight. The ball would otherwise meet the peg 100 below it.
        EXPECT_EQ(world.has_collision_exception(ball->body(), peg->body()), pierce);
        board.physics_frames(1);
        // The other ball is 240 to the side and never in the way, so balls are excepted for being
        // in the container and not because of a contact.
        EXPECT_TRUE(world.has_collision_exception(ball->body(), other->body()))
            << "balls are passed in any case";
        board.physics_frames(30);
        if (pierce) {
            // After 31 frames at 600 a second the ball has come about 155 down from 300, well
            // beyond the peg at 400.
            EXPECT_GT(ball->get_global_position().y, 430.0) << "flew through the peg";
        }
        EXPECT_EQ(ball->projectile_bounces_left, 4) << "peg contacts never bounce a flight";
        board.physics_frames(30);
        EXPECT_FALSE(ball->projectile_enabled);
        // At 61 frames the 0.4 s are over. An exception left behind would let the falling ball
        // drop through pegs and other balls from then on.
        EXPECT_FALSE(world.has_collision_exception(ball->body(), peg->body()));
        EXPECT_FALSE(world.has_collision_exception(ball->body(), other->body()));
    }
}

}  // namespace
