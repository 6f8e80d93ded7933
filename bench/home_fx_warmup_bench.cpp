// The home screen's first-start effects warm-up, headless: once per release and build key the
// home screen has the scene controller warm an FX hub, which plays every pooled score expression
// one after another at the home screen's playback speed. It keeps the player waiting behind the loading bar
// (about 15 to 25 s), so its length and the number of expressions it plays are reported as counters and
// cannot grow unseen. One iteration is one whole warm-up on the virtual clock at 60 frames a
// second; the benchmark's own time is the wall time that takes with the null renderer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "bench/bench_budget.h"
#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/flow/scene_controller.h"
#include "game/fx/screen/fx_layer.h"
#include "game/screens/main_menu.h"
#include "tests/support/feedback_fixture.h"

namespace {

// The warm-up keeps a first start's player behind the loading bar; it runs on the virtual clock.
constexpr bench::Budget WARMUP_VIRTUAL_S{"warmup_virtual_s", 25.0, bench::Bound::AT_MOST,
                                         bench::Depends::NOTHING};

constexpr double FRAME_SECONDS = 1.0 / 60.0;
/// Far past any warm-up worth shipping; a warm-up that never ends stops here and says so.
constexpr double GIVE_UP_SECONDS = 600.0;

eng::Task flag_when_done(eng::Task inner, std::shared_ptr<bool> done) {
    co_await inner;
    *done = true;
}

void BM_HomeFxWarmUp(benchmark::State& state) {
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    double virtual_seconds = 0.0;
    int64_t expressions = 0;
    int64_t capacity = 0;
    int64_t frames = 0;
    bool finished = true;
    for (auto _ : state) {
        test::FeedbackFixture fixture;
        // The home screen's own call: the scene controller builds the hub under the prewarm
        // layer, gives it a frame and has it warm itself up, then keeps it for the next game.
        auto* controller = fixture.stage.get_root()->make_child<game::SceneController>();
        auto* render_layer = fixture.stage.get_root()->make_child<eng::Node>("PrewarmRenderLayer");
        int64_t progress = 0;
        const std::function<void()> count = [&progress] { ++progress; };
        auto done = std::make_shared<bool>(false);
        controller->start_task(flag_when_done(
            controller->prewarm_fx_layer(*render_layer, count, game::MainMenu::VFX_PREWARM_PLAYBACK_SPEED),
            done));
        const int64_t start_usec = eng::Clock::monotonic_usec();
        frames = 0;
        while (!*done && static_cast<double>(frames) * FRAME_SECONDS < GIVE_UP_SECONDS) {
            fixture.frames(1, FRAME_SECONDS);
            ++frames;
        }
        finished = *done;
        auto* hub = dynamic_cast<game::FxLayer*>(controller->take_prewarmed_fx_layer());
        capacity = hub != nullptr ? hub->score_expression_capacity() : 0;
        virtual_seconds = static_cast<double>(eng::Clock::monotonic_usec() - start_usec) / 1e6;
        // Every played expression reports one unit besides the hub's fixed steps.
        expressions = progress - game::SceneController::FX_LAYER_PREWARM_FIXED_UNITS;
    }
    if (!finished) {
        state.SkipWithError("the warm-up did not finish within 600 virtual seconds");
        return;
    }
    bench::check_budget(state, WARMUP_VIRTUAL_S, virtual_seconds);
    state.counters["expressions_played"] = static_cast<double>(expressions);
    state.counters["expression_capacity"] = static_cast<double>(capacity);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["virtual_s_per_expression"] =
        expressions > 0 ? virtual_seconds / static_cast<double>(expressions) : 0.0;
}
BENCHMARK(BM_HomeFxWarmUp)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
