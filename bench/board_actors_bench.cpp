#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_budget.h"
#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/physics_host.h"
#include "game/board/layout/board_area.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/items/ball_item.h"
#include "tests/support/board_actors_fixture.h"

namespace {

// One physics frame of the built board (27 peg slots, 10 buckets, walls and bumpers) with ten
// balls in play: the world step, the contact reports handled by pegs, buckets and bumpers, and
// every ball's per-frame logic (squash, nudges, rest escape, watchdog). A ball that reaches the
// return area is returned to the pool and dropped again from the top, so the board stays busy.
// Reports the p99 of the per-frame times beside the mean.
constexpr bench::Budget P99_US{"p99_us", 500.0};
void BM_BoardActorsPhysicsFrame(benchmark::State& state) {
    const int ball_count = static_cast<int>(state.range(0));
    eng::Stage stage;
    test::BoardActorsRecordingBoard links;
    auto* board = stage.get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
    for (const auto& child : board->get_node("PegsContainer")->get_children()) {
        if (auto* peg = dynamic_cast<game::Peg*>(child.get())) {
            peg->set_board(&links);
            peg->refresh();
        }
    }
    auto* pool = dynamic_cast<game::BallPool*>(board->get_node("BallPool"));
    eng::Node* balls = board->get_node("BallsContainer");
    uint32_t drops = 0;
    auto item = test::BoardActorsStage::ball_item();
    auto drop_one = [&]() {
        game::Ball* ball = pool->get_first_available("ball.standard", "bench");
        if (ball == nullptr)
            return;
        if (ball->get_parent() != balls)
            ball->reparent(balls, true);
        const double x = 100.0 + std::fmod(drops * 97.31, 520.0);
        ++drops;
        test::BoardActorsStage::drop(*ball, {x, 150.0}, item, &links);
    };
    std::vector<game::Ball*> to_return;
    dynamic_cast<game::BoardArea*>(board->get_node("BallReturnArea"))
        ->body_entered.connect([&](eng::Node* node) {
            if (auto* ball = dynamic_cast<game::Ball*>(node))
                to_return.push_back(ball);
        });
    for (int i = 0; i < ball_count; ++i)
        drop_one();

    std::vector<double> frame_us;
    frame_us.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        for (game::Ball* ball : to_return) {
            pool->return_item(ball);
            drop_one();
        }
        to_return.clear();
        const auto end = std::chrono::steady_clock::now();
        frame_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // Hits pile up in the recording board; a real runtime drains them every frame.
        links.runtime.hits.clear();
        links.runtime.landings.clear();
    }
    if (!frame_us.empty()) {
        std::sort(frame_us.begin(), frame_us.end());
        bench::check_budget(state, P99_US,
                            frame_us[static_cast<size_t>(0.99 * static_cast<double>(frame_us.size() - 1))]);
        state.counters["max_us"] = frame_us.back();
    }
    state.counters["balls_in_play"] = pool->get_active_count();
}
BENCHMARK(BM_BoardActorsPhysicsFrame)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
