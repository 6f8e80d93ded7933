/*
 * Drops demo balls over the home board in a live stage and checks how they spawn, come back to the
 * top, bounce off pegs and stop. SetUp puts the board and the demo under one physics host, so
 * balls and pegs meet in the same world. Time passes only through steps(), which runs fixed
 * physics steps, and the tests read ball positions between them.
 */
#include "game/screens/home_ball_demo.h"

#include <gtest/gtest.h>

#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/physics_host.h"
#include "game/screens/home_board.h"

namespace {

using game::HomeBallDemo;

class HomeBallDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = stage.get_root()->make_child<game::PhysicsHost>("Board");
        // The offset keeps host coordinates and global ones apart, so mixing them up would shift a
        // position by 40 and 100.
        host->set_position(eng::Vector2(40.0, 100.0));
        board = host->make_child<game::HomeBoard>();
        demo = host->make_child<HomeBallDemo>();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            stage.process_physics(eng::Stage::PHYSICS_STEP);
        }
    }

    eng::Stage stage;
    // Borrowed pointers into the stage's tree, filled by SetUp; the test deletes none of them.
    game::PhysicsHost* host = nullptr;
    game::HomeBoard* board = nullptr;
    HomeBallDemo* demo = nullptr;
};

TEST_F(HomeBallDemoTest, SpawnsAtOnceThenOnePerIntervalUpToTheLimitAndRecyclesBelowTheLine) {
    steps(1);
    ASSERT_EQ(demo->get_balls().size(), 1u) << "the first ball falls at once";
    const eng::Vector2 first = demo->ball_position(*demo->get_balls()[0]);
    EXPECT_GE(first.x, 150.0);
    EXPECT_LE(first.x, 570.0);
    EXPECT_NEAR(first.y, -60.0, 2.0);
    EXPECT_FALSE(demo->get_balls()[0]->trail_enabled());

    // The cast rounds down and the extra step carries the clock past the interval: at 60 ticks per
    // second this would be 33 + 1 = 34 steps.
    const int steps_per_interval = static_cast<int>(0.55 * eng::Stage::PHYSICS_TICKS_PER_SECOND) + 1;
    steps(steps_per_interval);
    EXPECT_EQ(demo->get_balls().size(), 2u);

    bool recycled = false;
    // One entry for each of the seven possible balls. The huge negative start keeps a ball's first
    // sighting from counting as a recycle.
    std::vector<double> last_y(7, -1e9);
    for (int i = 0; i < 12 * steps_per_interval; ++i) {
        steps(1);
        const auto balls = demo->get_balls();
        ASSERT_LE(balls.size(), 7u) << "never an eighth ball";
        for (size_t b = 0; b < balls.size(); ++b) {
            const double y = demo->ball_position(*balls[b]).y;
            ASSERT_LE(y, demo->recycle_y + 80.0) << "a ball below the line is dropped again";
            // Y grows downwards, so a rise of over 600 in one step is a new drop and no bounce:
            // from 1300 to -60, for example, passes since -60 < 700.
            if (y < last_y[b] - 600.0) {
                recycled = true;
            }
            last_y[b] = y;
        }
    }
    EXPECT_EQ(demo->get_balls().size(), 7u);
    EXPECT_TRUE(recycled) << "a ball that fell through came back at the top";
}

TEST_F(HomeBallDemoTest, BallsBounceOffTheHomeBoardPegs) {
    board->set_pegs({eng::Vector2(360.0, 300.0)});
    EXPECT_EQ(board->body_count(), 3) << "one peg and the two rails";
    // Equal bounds take the spread out of the spawn position, so the ball starts straight above
    // the peg at x 360.
    demo->spawn_min_x = 360.0;
    demo->spawn_max_x = 360.0;
    demo->max_balls = 1;
    steps(1);
    game::Ball* ball = demo->get_balls().at(0);
    // Clears whatever speed the ball had after its first step, leaving a plain fall.
    ball->set_linear_velocity(eng::Vector2(0.0, 0.0));
    double lowest = -1e9;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        lowest = std::max(lowest, demo->ball_position(*ball).y);
    }
    EXPECT_LT(lowest, 300.0) << "the peg stopped the fall instead of letting the ball through";
}

TEST_F(HomeBallDemoTest, StopFreezesEveryBallAndItCollidesWithNothing) {
    steps(90);
    demo->stop();
    const auto balls = demo->get_balls();
    ASSERT_FALSE(balls.empty());
    std::vector<eng::Vector2> before;
    for (game::Ball* ball : balls) {
        before.push_back(ball->get_global_position());
        EXPECT_EQ(ball->get_collision_layer(), 0u);
        EXPECT_EQ(ball->get_collision_mask(), 0u);
    }
    steps(60);
    ASSERT_EQ(demo->get_balls().size(), before.size()) << "no more spawns";
    // Positions are compared exactly, so even a slight drift over the 60 steps fails.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(demo->get_balls()[i]->get_global_position(), before[i]);
    }
}

}  // namespace
