#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/support/physics_board_fixture.h"

namespace {

// Box2D's share of a physics frame on the board's geometry, with balls re-dropped from the top
// as soon as they land (or after five seconds, should one ever rest on a peg), so the board
// stays as busy as a real shot. Time per iteration is the cost of one 120 Hz step;
// "realtime_factor" is simulated seconds per wall-clock second, headless.
void BM_BoardPhysicsStep(benchmark::State& state) {
    const int ball_count = int(state.range(0));
    eng::PhysicsWorld world;
    test::PhysicsBoardFixture board(world);

    std::vector<eng::BodyId> balls;
    std::vector<int> age(size_t(ball_count), 0);
    std::vector<bool> landed(size_t(ball_count), false);
    uint32_t drops = 0;
    auto drop_point = [&drops]() {
        const double x = 60.0 + std::fmod(drops * 97.31, 600.0);
        const double y = 60.0 + (drops % 5) * 60.0;
        ++drops;
        return eng::Vector2{x, y};
    };
    for (int i = 0; i < ball_count; ++i) {
        eng::RigidBodyDef def = test::PhysicsBoardFixture::ball_def(drop_point());
        def.user_data = i;
        balls.push_back(world.create_rigid_circle(def));
    }
    for (eng::BodyId bucket : board.buckets) {
        world.set_callbacks(bucket, {.on_body_entered = [&](eng::BodyId ball) {
                                const int64_t i = world.user_data(ball);
                                if (i >= 0 && i < ball_count) {
                                    landed[size_t(i)] = true;
                                }
                            }});
    }
    auto step_and_redrop = [&]() {
        world.step();
        for (size_t i = 0; i < balls.size(); ++i) {
            if (landed[i] || ++age[i] > 600) {
                world.set_transform(balls[i], drop_point(), 0.0);
                world.set_linear_velocity(balls[i], {});
                world.set_angular_velocity(balls[i], 0.0);
                landed[i] = false;
                age[i] = 0;
            }
        }
    };
    for (int i = 0; i < 240; ++i) {
        step_and_redrop();
    }
    for (auto _ : state) {
        step_and_redrop();
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        double(state.iterations()) * eng::PhysicsWorld::FIXED_STEP, benchmark::Counter::kIsRate);
    state.counters["drops"] = double(drops);
}

BENCHMARK(BM_BoardPhysicsStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
