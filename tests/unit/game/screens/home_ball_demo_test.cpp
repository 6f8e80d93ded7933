#include "game/screens/home_ball_demo.h"

#include <gtest/gtest.h>

#include "engine/scene/stage.h"

namespace {

using game::HomeBallDemo;

TEST(HomeBallDemo, SpawnsAtOnceThenOnePerIntervalUpToTheLimit) {
    eng::Stage stage;
    auto* demo = stage.get_root()->make_child<HomeBallDemo>();
    demo->set_pegs({});
    stage.process_physics(eng::Stage::PHYSICS_STEP);
    EXPECT_EQ(demo->get_balls().size(), 1u);
    const int steps_per_interval = static_cast<int>(0.55 * eng::Stage::PHYSICS_TICKS_PER_SECOND) + 1;
    for (int i = 0; i < steps_per_interval; ++i) {
        stage.process_physics(eng::Stage::PHYSICS_STEP);
    }
    EXPECT_EQ(demo->get_balls().size(), 2u);
    for (int i = 0; i < 20 * steps_per_interval; ++i) {
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        ASSERT_LE(demo->get_balls().size(), 7u);
        for (const HomeBallDemo::Ball& ball : demo->get_balls()) {
            ASSERT_LE(ball.position.y, demo->recycle_y + 40.0) << "a ball below the line is dropped again";
        }
    }
    EXPECT_EQ(demo->get_balls().size(), 7u);
}

TEST(HomeBallDemo, StopFreezesEveryBall) {
    eng::Stage stage;
    auto* demo = stage.get_root()->make_child<HomeBallDemo>();
    for (int i = 0; i < 30; ++i) {
        stage.process_physics(eng::Stage::PHYSICS_STEP);
    }
    demo->stop();
    const auto before = demo->get_balls();
    for (int i = 0; i < 30; ++i) {
        stage.process_physics(eng::Stage::PHYSICS_STEP);
    }
    ASSERT_EQ(demo->get_balls().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(demo->get_balls()[i].position, before[i].position);
    }
}

}  // namespace
