// Headless real-time factor of the bare loop: one physics frame and one rendered frame per turn
// on virtual time, over trees of plain nodes, with a few tweens and waiting tasks alive.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/platform/app.h"
#include "engine/scene/tween.h"
#include "engine/time/wait.h"

namespace {

class Spinner : public eng::Node {
public:
    using Node::Node;
    void update(double delta) override { set_rotation(get_rotation() + delta); }
    void physics_update(double delta) override { set_position(get_position() + eng::Vector2(delta, 0.0)); }
};

eng::Task idle_loop() {
    while (true) {
        co_await eng::Wait::seconds(0.25);
    }
}

void BM_HeadlessLoop(benchmark::State& state) {
    eng::App app(eng::AppConfig::parse(std::vector<std::string>{"--headless"}));
    if (!app.init()) {
        state.SkipWithError("SDL did not start");
        return;
    }
    eng::Node* board = app.stage().get_root()->make_child<eng::Node>("Board");
    const int nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        eng::Node* node = board->make_child<Spinner>("Spinner");
        if (i % 10 == 0) {
            auto tween = node->create_tween();
            tween->set_loops(0);
            tween->tween_scale(node, {1.2, 1.2}, 0.5);
            tween->tween_scale(node, {1.0, 1.0}, 0.5);
            node->start_task(idle_loop());
        }
    }
    for (auto _ : state) {
        app.run_once();
    }
    // Game seconds per wall second: 1/120 s of virtual time per turn of the loop.
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * eng::Stage::PHYSICS_STEP, benchmark::Counter::kIsRate);
    state.counters["nodes"] = static_cast<double>(nodes);
    app.shutdown();
}
BENCHMARK(BM_HeadlessLoop)->Arg(0)->Arg(100)->Arg(1000);

}  // namespace
