#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_budget.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/stage.h"
#include "game/core/vfx_handle.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"

namespace {

// A 120 Hz frame.
constexpr bench::Budget P99_MS{"p99_ms", 8.3};

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

// The two heaviest board effects at once, the supernova's full-board impact and a black hole's
// burst, each requested again through the bus as soon as it completes, so every iteration draws
// both mid-flight. One iteration is one rendered frame: the stage's frame step (particles) and
// the offscreen render of the whole tree, waited for with glFinish. Reports the p50 and p99 of
// the frame time against the 8.3 ms budget of a 120 Hz frame.
void BM_SupernovaImpactAndBlackHoleBurstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::GlContext context;
    eng::GlBackend backend;
    if (!context.create_offscreen(WIDTH, HEIGHT) || !backend.init()) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    {
        eng::Stage stage;
        game::register_world_vfx_scenes(stage.scenes());
        auto bus = std::make_shared<game::GameEventBus>();
        auto run = std::make_shared<game::GameContext>(nullptr, bus);
        auto* layer = stage.get_root()->make_child<game::WorldVfxLayer>();
        layer->bind(run);
        layer->prewarm_terminal_space_vfx();
        for (int i = 0; i < 24; ++i) {
            stage.process_frame(1.0 / 60.0);
            stage.notify_frame_drawn();
        }
        const eng::Vector2 nova(360, 700);
        const eng::Vector2 hole(220, 400);
        game::VfxHandleRef impact;
        game::VfxHandleRef burst;
        eng::CanvasRenderer renderer;
        eng::FrameTarget target;
        target.framebuffer_size = context.drawable_size();
        target.viewport = eng::Rect(eng::Vector2(), target.framebuffer_size);
        std::vector<double> frame_ms;
        for (auto _ : state) {
            if (!impact || impact->completed) {
                impact = bus->emit_vfx(game::WorldVfxLayer::VFX_SUPERNOVA_FULL_BOARD_IMPACT, nova,
                                       eng::Dictionary{{"origin", nova}}, true);
            }
            if (!burst || burst->completed) {
                burst = bus->emit_vfx(
                    game::WorldVfxLayer::VFX_BLACK_HOLE_BURST, hole,
                    eng::Dictionary{{"origin", hole}, {"event_horizon_visual_radius_hint", 96.0}}, true);
            }
            const auto start = std::chrono::steady_clock::now();
            stage.process_frame(1.0 / 60.0);
            renderer.render(*stage.get_root(), backend, target);
            backend.finish();
            stage.notify_frame_drawn();
            frame_ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(frame_ms.begin(), frame_ms.end());
        if (!frame_ms.empty()) {
            state.counters["p50_ms"] = frame_ms[frame_ms.size() / 2];
            bench::check_budget(state, P99_MS,
                                frame_ms[std::min(frame_ms.size() - 1, frame_ms.size() * 99 / 100)]);
        }
        state.counters["draw_calls"] = backend.stats().draw_calls;
    }
    backend.shutdown();
    context.destroy();
}
BENCHMARK(BM_SupernovaImpactAndBlackHoleBurstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
