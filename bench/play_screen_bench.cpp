#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/bench_budget.h"
#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/stage.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget.h"
#include "game/board/board_scene.h"
#include "game/board/gameplay_controller.h"
#include "game/items/ball_item.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "tests/support/game_state_run_driver.h"
#include "tests/support/scoped_user_dir.h"

namespace {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
constexpr int BALLS_IN_FLIGHT = 10;
// One run and one global stream for every instance: the board, the balls' starts and their
// bounces are then the same each time, and so are the frame's draw calls.
constexpr int64_t RUN_SEED = 20270101;

// A play screen mid-shot: ten balls with their trails among the pegs, the HUD over them, drawn
// by the GL backend offscreen: ms per finished frame on the software renderer, and the draw calls
// and vertices of a frame, which do not depend on the machine.
constexpr bench::Budget FRAME_MS{"frame_ms", 4.0};
// Seeded, the frame makes the same draw calls in every run (29 now: the board's pictures share a
// page and every rolled ball one sphere material; the software renderer draws the three big plain
// panels merged into textured calls with calls of their own).
constexpr bench::Budget DRAW_CALLS{"draw_calls", 30.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};
constexpr bench::Budget VERTICES{"vertices", 20000.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};
struct MidShotScreen {
    MidShotScreen() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = context.create_offscreen(WIDTH, HEIGHT) && backend.init() && fonts.init();
        if (!ok) {
            return;
        }
        metrics = std::make_unique<eng::FontLibraryMetrics>(fonts);
        theme = std::make_shared<eng::Theme>();
        theme->metrics = metrics.get();
        eng::Theme::set_default(theme);
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        game::ItemsDatabase::reset_process_caches();
        eng::Clock::set_virtual(true);
        // The run is made only now, once the content folder points at the generated catalogue.
        eng::Rng::global().seed(static_cast<uint64_t>(RUN_SEED));
        auto run = std::make_unique<game::RunState>();
        run->run_seed = RUN_SEED;
        driver =
            std::make_unique<test::GameStateRunDriver>(std::make_shared<game::GameState>(std::move(run)));
        driver->start();
        driver->confirm_start_balls();
        auto bus = std::make_shared<game::GameEventBus>();
        run_context = std::make_shared<game::GameContext>(driver->state, bus);
        auto screen = std::make_unique<game::BoardScene>();
        screen->bind(run_context);
        scene = stage.get_root()->add(std::move(screen));
        scene->begin_round();
        for (int i = 0; i < 120 && scene->turn_phase() != game::BoardTurnPhase::SHOT_READY; ++i) {
            step();
        }
        scene->launch_aimed_ball();
        // Nine more bodies in flight beside the launched one, spread across the top.
        game::GameplayController* board = scene->gameplay();
        auto balls = driver->state->database->get_equipped_balls();
        if (board != nullptr && board->balls() != nullptr && !balls.empty()) {
            for (int i = 1; i < BALLS_IN_FLIGHT; ++i) {
                const eng::Vector2 at(130.0 + 50.0 * i, 200.0 + 10.0 * (i % 3));
                board->balls()->drop_ball(balls[static_cast<size_t>(i) % balls.size()], at, false,
                                          eng::Vector2((i % 2 == 0 ? 1.0 : -1.0) * 120.0, 300.0));
            }
        }
        for (int i = 0; i < 12; ++i) {
            step();
        }
        // In a round the board has been drawn through its entry before any shot, so its pictures,
        // glyphs and programs exist by mid-shot: one drawn frame stands for those, timed apart.
        const auto first = std::chrono::steady_clock::now();
        render();
        backend.finish();
        first_frame_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
        record_ms = 0.0;
    }
    int64_t active_balls() const {
        game::GameplayController* board = scene->gameplay();
        return board != nullptr && board->balls() != nullptr ? board->balls()->get_active_ball_count() : 0;
    }
    ~MidShotScreen() {
        std::unique_ptr<eng::Node> screen_node = stage.get_root()->remove_child(scene);
        eng::Clock::set_virtual(false);
        if (ok) {
            eng::Theme::set_default(nullptr);
            fonts.shutdown();
            backend.shutdown();
            context.destroy();
        }
    }
    void step() {
        eng::Clock::advance_virtual_usec(16667);
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        stage.process_physics(eng::Stage::PHYSICS_STEP);
        stage.process_frame(1.0 / 60.0);
        stage.notify_frame_drawn();
    }
    void render() {
        eng::DrawList list;
        const auto recording = std::chrono::steady_clock::now();
        renderer.record(*stage.get_root(), list);
        record_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - recording).count();
        eng::FrameTarget target;
        target.design_size = {double(WIDTH), double(HEIGHT)};
        target.framebuffer_size = context.drawable_size();
        target.viewport = eng::Rect(eng::Vector2(), target.framebuffer_size);
        backend.begin_frame(target);
        backend.submit(list);
        backend.end_frame();
    }

    test::ScopedUserDir user_dir;
    eng::GlContext context;
    eng::GlBackend backend;
    eng::FontLibrary fonts;
    std::unique_ptr<eng::FontLibraryMetrics> metrics;
    std::shared_ptr<eng::Theme> theme;
    eng::CanvasRenderer renderer;
    std::unique_ptr<test::GameStateRunDriver> driver;
    std::shared_ptr<game::GameContext> run_context;
    eng::Stage stage;
    game::BoardScene* scene = nullptr;
    bool ok = false;
    double record_ms = 0.0;
    double first_frame_ms = 0.0;
};

void BM_PlayScreenMidShotFrame(benchmark::State& state) {
    MidShotScreen screen;
    if (!screen.ok) {
        state.SkipWithError("offscreen GL or the CJK fonts are not available");
        return;
    }
    const int64_t balls_at_start = screen.active_balls();
    using Clock = std::chrono::steady_clock;
    const auto ms_between = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    double step_ms = 0.0;
    double render_ms = 0.0;
    double finish_ms = 0.0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const auto stepped = Clock::now();
        screen.step();
        const auto rendered = Clock::now();
        screen.render();
        const auto finished = Clock::now();
        // A frame is done when the rasteriser is: a threaded software driver would otherwise
        // still be filling this frame while the next one is timed.
        screen.backend.finish();
        benchmark::ClobberMemory();
        step_ms += ms_between(stepped, rendered);
        render_ms += ms_between(rendered, finished);
        finish_ms += ms_between(finished, Clock::now());
    }
    // Where a frame's time goes: the game's step, recording and submitting, and the wait for the
    // rasteriser.
    const double frames = std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["step_ms"] = step_ms / frames;
    state.counters["render_ms"] = render_ms / frames;
    state.counters["finish_ms"] = finish_ms / frames;
    state.counters["record_ms"] = screen.record_ms / frames;
    state.counters["first_frame_ms"] = screen.first_frame_ms;
    bench::check_budget(state, FRAME_MS, bench::seconds_per_iteration(state, start) * 1000.0);
    bench::check_budget(state, DRAW_CALLS, screen.backend.stats().draw_calls);
    bench::check_budget(state, VERTICES, screen.backend.stats().vertices);
    state.counters["fills"] = screen.backend.stats().fills;
    state.counters["texture_uploads"] = screen.backend.stats().texture_uploads;
    // Held GPU objects: a count that grows with the frames run means something is made per play.
    state.counters["gl_programs"] = static_cast<double>(screen.backend.gl_program_count());
    state.counters["gpu_textures"] = static_cast<double>(screen.backend.gpu_texture_count());
    state.counters["balls_at_start"] = static_cast<double>(balls_at_start);
    state.counters["balls_at_end"] = static_cast<double>(screen.active_balls());
}
BENCHMARK(BM_PlayScreenMidShotFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
