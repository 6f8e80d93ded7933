// 40 score expressions at once with their bursts (shader batch, or the legacy glow sparks),
// rendered offscreen on the GL backend: the worst landing storm the hub allows. Also a slime
// storm at the impact budget on both backends. Each reports one simulated and drawn frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/stage.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/theme.h"
#include "game/fx/screen/fx_layer.h"
#include "game/fx/world/effects/items/slime_impact_batch.h"
#include "game/fx/world/effects/items/slime_impact_shader.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"

namespace {

// These are the offscreen surface's size and the design size of both frame targets. The positions
// below are written for them: the widest landing source sits at x = 665 and the lowest anchor at y
// = 1000, so a smaller surface would push some of the load out of view.
constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

// The GL context, backend, fonts and theme that the benchmarks share. When `ok` is false,
// `metrics` and `theme` are still null, so callers check it before using anything else.
struct FeedbackGl {
    FeedbackGl() {
        // SDL picks its video driver when video starts, so this has to be set before the context
        // is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = context.create_offscreen(WIDTH, HEIGHT) && backend.init() && fonts.init();
        if (ok) {
            metrics = std::make_unique<eng::FontLibraryMetrics>(fonts);
            theme = std::make_shared<eng::Theme>();
            // The theme holds a plain pointer here, so `metrics` has to stay alive for as long as
            // the theme is the default.
            theme->metrics = metrics.get();
        }
    }
    ~FeedbackGl() {
        eng::Theme::set_default(nullptr);
        metrics.reset();
        fonts.shutdown();
        backend.shutdown();
        context.destroy();
    }
    eng::GlContext context;
    eng::GlBackend backend;
    eng::FontLibrary fonts;
    std::unique_ptr<eng::FontLibraryMetrics> metrics;
    std::shared_ptr<eng::Theme> theme;
    bool ok = false;
};

// Built on the first call. A failed setup is kept too, so each later benchmark sees the same `ok`
// and skips instead of trying again.
FeedbackGl& feedback_gl() {
    // Never destroyed: tearing the context down from an exit handler runs after the GL driver's
    // own exit handlers and corrupts its heap. The process's end frees everything anyway.
    static FeedbackGl* instance = new FeedbackGl();
    return *instance;
}

// Makes the event payload of landing `i`: a base of 300 and three doublings, so the terms' targets
// run 300, 600, 1200, 2400 and `final_amount` is 2400. The index only shifts the positions, which
// keeps the work of each landing alike.
eng::Dictionary landing(int i) {
    eng::Array terms;
    const char* styles[] = {"base", "normal", "crit", "normal"};
    double running = 0.0;
    for (int k = 0; k < 4; ++k) {
        eng::Dictionary term;
        term.set("kind", k == 0 ? "base_score" : "multiplier");
        term.set("value", k == 0 ? 300.0 : 2.0);
        term.set("label", k == 0 ? "+300" : "x2");
        term.set("style", styles[k]);
        term.set("source_position", eng::Vector2(80.0 + 15.0 * i, 300.0 + 40.0 * k));
        running = k == 0 ? 300.0 : running * 2.0;
        term.set("target_amount", running);
        terms.push_back(eng::Variant(term));
    }
    eng::Dictionary payload;
    payload.set("anchor_position", eng::Vector2(90.0 + 14.0 * i, 1000.0 - 5.0 * (i % 8)));
    payload.set("start_amount", 300.0);
    payload.set("final_amount", running);
    payload.set("target_score", 10000.0);
    payload.set("terms", eng::Variant(terms));
    return payload;
}

void BM_FortyScoreExpressionsWithBursts(benchmark::State& state) {
    FeedbackGl& gl = feedback_gl();
    if (!gl.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    eng::Theme::set_default(gl.theme);
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    const bool shader = state.range(0) == 1;
    // Set before the hub is made, so the hub cannot pick its backend from an earlier value.
    eng::ProjectSettings::set_override("brimwold/performance/vfx_backend", shader ? "shader" : "legacy");
    state.SetLabel(shader ? "shader" : "legacy");
    eng::Stage stage;
    auto* hub = stage.get_root()->make_child<game::FxLayer>();
    auto context = std::make_shared<game::GameContext>(nullptr, std::make_shared<game::GameEventBus>());
    hub->bind(context);
    // One frame is run outside the timing, so the hub's first frame after binding is not counted.
    stage.process_frame(1.0 / 60.0);
    eng::CanvasRenderer renderer;
    eng::DrawList list;
    eng::FrameTarget target;
    target.design_size = {double(WIDTH), double(HEIGHT)};
    target.framebuffer_size = gl.context.drawable_size();
    target.viewport = eng::Rect(eng::Vector2(), target.framebuffer_size);
    int frame = 0;
    int peak_active = 0;
    for (auto _ : state) {
        // A new wave of 40 landings every 2.5 s keeps all 40 displays in flight.
        if (frame % 150 == 0) {
            // Over the 600 iterations this fires at frames 0, 150, 300 and 450, and the cost of
            // emitting counts towards those frames.
            for (int i = 0; i < 40; ++i) {
                context->bus->score_expression_requested.emit(landing(i));
            }
        }
        ++frame;
        stage.process_frame(1.0 / 60.0);
        list.clear();
        renderer.record(*stage.get_root(), list);
        gl.backend.begin_frame(target);
        gl.backend.submit(list);
        gl.backend.end_frame();
        stage.notify_frame_drawn();
        // Shows whether the storm really reached 40 displays; a lower peak means the times
        // describe a lighter load.
        peak_active = std::max(peak_active, hub->active_score_expression_count());
    }
    state.counters["peak_active"] = peak_active;
    // The override and the default theme are process-wide, so both are undone before the next
    // benchmark runs.
    eng::ProjectSettings::clear_overrides();
    eng::Theme::set_default(nullptr);
}
// The 600 iterations are ten simulated seconds, with the shader backend run first and the legacy
// one second.
BENCHMARK(BM_FortyScoreExpressionsWithBursts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(600);

// Sixteen slime contacts every frame (the per-frame budget) on a full particle capacity.
template <class Slime>
void BM_SlimeImpactStorm(benchmark::State& state) {
    FeedbackGl& gl = feedback_gl();
    if (!gl.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    eng::Stage stage;
    auto* slime = stage.get_root()->make_child<Slime>();
    eng::CanvasRenderer renderer;
    eng::DrawList list;
    eng::FrameTarget target;
    target.design_size = {double(WIDTH), double(HEIGHT)};
    target.framebuffer_size = gl.context.drawable_size();
    target.viewport = eng::Rect(eng::Vector2(), target.framebuffer_size);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i) {
            // With 16 contacts over 17 columns, no two in a frame share a column, and the pattern
            // moves one column each frame. Contact 0 lands at (60, 400) in frame 0 and at (97,
            // 400) in frame 1; contact 15 of frame 0 wraps to row 2, at (615, 482).
            slime->emit_impact(eng::Vector2(60.0 + 37.0 * ((i + frame) % 17), 400.0 + 41.0 * (i % 13)));
        }
        ++frame;
        stage.process_frame(1.0 / 60.0);
        list.clear();
        renderer.record(*stage.get_root(), list);
        gl.backend.begin_frame(target);
        gl.backend.submit(list);
        gl.backend.end_frame();
        stage.notify_frame_drawn();
    }
    // Read once after the last frame, so it is the final count and not a peak.
    state.counters["particles"] = slime->active_particle_count();
}
BENCHMARK(BM_SlimeImpactStorm<game::SlimeImpactBatch>)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SlimeImpactStorm<game::SlimeImpactShader>)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
