// The board effects' frame budget: every ambient peg on a full board plus a burst of hits (hit
// effects on every peg, coil and relay lightning, shields, echo refires, a solar beam and crystal
// conversions), updated and drawn on the offscreen renderer, against the 8.3 ms of a 120 Hz frame
// for the boards a run can hold.
//
// The black hole, the neutron star and the ocean star are unique, so the fullest board a run can
// hold has one of each and portals on every other peg. A second board puts every fourth kind on
// every peg in turn (eleven neutron stars, which no run can have), to see costs grow early.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_budget.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/stage.h"
#include "game/core/vfx_request.h"
#include "game/fx/world/effects/ambient_pegs/ambient_black_hole_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_neutron_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_ocean_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_portal_vfx.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/fx/world/framework/peg_ambient_vfx.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/items/peg_item.h"

namespace {

constexpr bench::Budget FRAME_MS{"frame_ms", 8.3};

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

struct OffscreenGl {
    OffscreenGl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = context.create_offscreen(WIDTH, HEIGHT) && backend.init();
    }
    ~OffscreenGl() {
        backend.shutdown();
        context.destroy();
    }
    eng::GlContext context;
    eng::GlBackend backend;
    bool ok = false;
};

eng::Dictionary pair(eng::Vector2 from, eng::Vector2 to) {
    eng::Dictionary params;
    params["origin"] = from;
    params["target"] = to;
    return params;
}

std::shared_ptr<const eng::Dictionary> hit_look(const char* scene) {
    auto look = std::make_shared<eng::Dictionary>();
    (*look)["vfx_scene"] = scene;
    return look;
}

void BM_WorldEffectsBurstOverAmbientBoard(benchmark::State& state) {
    static OffscreenGl g;
    if (!g.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    eng::ProjectSettings::set_override(game::WorldVfxLayer::VFX_BACKEND_SETTING,
                                       state.range(0) == 1 ? "shader" : "legacy");
    eng::Stage stage;
    game::register_world_vfx_scenes(stage.scenes());
    auto* layer = stage.get_root()->make_child<game::WorldVfxLayer>();
    // A full board of 45 pegs: the three unique stars once and portals elsewhere, or every
    // fourth kind of ambient in turn.
    const bool beyond_play = state.range(3) != 0;
    std::vector<eng::Node*> ambient;
    std::vector<eng::Vector2> pegs;
    for (int i = 0; i < 45; ++i) {
        const eng::Vector2 at(80.0 + (i % 9) * 70.0, 300.0 + (i / 9) * 140.0);
        pegs.push_back(at);
        eng::Node* node = nullptr;
        const int kind = beyond_play ? i % 4 : (i == 4 ? 0 : i == 20 ? 1 : i == 40 ? 2 : 3);
        switch (kind) {
            case 0:
                node = stage.get_root()->make_child<game::AmbientBlackHoleVfx>();
                break;
            case 1:
                node = stage.get_root()->make_child<game::AmbientNeutronStarVfx>();
                break;
            case 2:
                node = stage.get_root()->make_child<game::AmbientOceanStarVfx>();
                break;
            default:
                node = stage.get_root()->make_child<game::AmbientPortalVfx>();
                break;
        }
        node->set_position(at);
        ambient.push_back(node);
    }
    for (int i = 0; i < 30; ++i) {
        stage.process_frame(1.0 / 60.0);
        stage.notify_frame_drawn();
    }
    const char* looks[] = {"fx/peg_hit/peg_mineral_chip_burst", "fx/peg_hit/peg_space_ripple_vfx",
                           "fx/peg_hit/peg_star_particle_vfx",  "fx/peg_hit/peg_texture_pop_vfx",
                           "fx/peg_hit/peg_vortex_vfx",         "fx/peg_hit/black_hole_vfx",
                           "fx/peg_hit/ocean_star_hit_vfx"};
    std::vector<std::shared_ptr<const eng::Dictionary>> configs;
    for (const char* scene : looks) {
        configs.push_back(hit_look(scene));
    }
    auto item = std::make_shared<game::PegItem>();
    eng::CanvasRenderer renderer;
    eng::DrawList list;
    eng::FrameTarget target;
    target.framebuffer_size = g.context.drawable_size();
    target.viewport = eng::Rect(eng::Vector2(), target.framebuffer_size);
    double time = 0.0;
    int64_t frame = 0;
    double update_ms = 0.0;
    double record_ms = 0.0;
    double draw_ms = 0.0;
    double submit_ms = 0.0;
    double vertices = 0.0;
    double draw_calls = 0.0;
    using Clock = std::chrono::steady_clock;
    auto ms_since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        // A burst every 30 frames: a third of the pegs are hit at once (a ball shower), and the
        // rules ask for their effects.
        if (frame % 30 == 0 && state.range(1) != 0) {
            item->times_used += 1;
            for (size_t i = 0; i < pegs.size(); i += 3) {
                layer->play_peg_hit_vfx(configs[i % configs.size()], pegs[i], eng::Vector2(0.0, 1.0), 600.0);
            }
            for (size_t i = 0; i + 1 < pegs.size(); i += 4) {
                layer->handle_vfx_request(game::VfxRequest::make(
                    game::WorldVfxLayer::VFX_COIL_COUNTER_LIGHTNING, pegs[i], pair(pegs[i], pegs[i + 1])));
                layer->handle_vfx_request(
                    game::VfxRequest::make(game::WorldVfxLayer::VFX_RELAY_LIGHTNING, pegs[i],
                                           pair(pegs[i], pegs[i + 1] + eng::Vector2(0, 140))));
                eng::Dictionary shield;
                shield["scale"] = 0.7;
                layer->handle_vfx_request(
                    game::VfxRequest::make(game::WorldVfxLayer::VFX_IMPERISHABLE_SHIELD, pegs[i], shield));
            }
            eng::Dictionary refire;
            refire["target_position"] = eng::Vector2(360, 120);
            for (int r = 0; r < 4; ++r) {
                layer->handle_vfx_request(game::VfxRequest::make(
                    game::WorldVfxLayer::VFX_ECHO_REFIRE, eng::Vector2(200.0 + 100 * r, 1000), refire, true));
            }
            eng::Dictionary sun;
            sun["origin"] = pegs[22];
            sun["wall_hit"] = eng::Vector2(40, 500);
            sun["reflected_direction"] = eng::Vector2(0.8, -0.6);
            layer->handle_vfx_request(
                game::VfxRequest::make(game::WorldVfxLayer::VFX_SOLAR_FLARE_BEAM, pegs[22], sun, true));
            layer->handle_vfx_request(
                game::VfxRequest::make(game::WorldVfxLayer::VFX_CRYSTAL_STAR_CONVERGE, pegs[5]));
        }
        time += 1.0 / 60.0;
        for (eng::Node* node : ambient) {
            dynamic_cast<game::PegAmbientVfx*>(node)->update_vfx(time, 0.3, item);
            node->set_visible(state.range(2) != 0);
        }
        stage.process_frame(1.0 / 60.0);
        update_ms += ms_since(start);
        const auto recorded = Clock::now();
        renderer.record(*stage.get_root(), list);
        record_ms += ms_since(recorded);
        const auto submitted = Clock::now();
        g.backend.begin_frame(target);
        g.backend.submit(list);
        g.backend.end_frame();
        submit_ms += ms_since(submitted);
        g.backend.finish();
        draw_ms += ms_since(submitted);
        stage.notify_frame_drawn();
        vertices += g.backend.stats().vertices;
        draw_calls += g.backend.stats().draw_calls;
        ++frame;
    }
    // Averages over the frames: the update and recording run on the CPU, the draw is the
    // backend's submit and the wait for the software rasteriser; the submit alone is the part the
    // software renderer spends on this thread (vertices, triangle setup and binning).
    const double frames = std::max<double>(1.0, static_cast<double>(frame));
    if (state.range(3) == 0 && state.range(1) != 0 && state.range(2) != 0) {
        bench::check_budget(state, FRAME_MS, (update_ms + record_ms + draw_ms) / frames);
    }
    state.counters["draw_calls"] = draw_calls / frames;
    state.counters["vertices"] = vertices / frames;
    state.counters["instances"] = g.backend.stats().instances;
    state.counters["update_ms"] = update_ms / frames;
    state.counters["record_ms"] = record_ms / frames;
    state.counters["draw_ms"] = draw_ms / frames;
    state.counters["submit_ms"] = submit_ms / frames;
    eng::ProjectSettings::clear_overrides();
    eng::Paths::reset();
}
// Args: backend (0 legacy, 1 shader), bursts on, ambient pegs shown, board (0 the fullest a run
// can hold, 1 beyond play). The budget cases are {x, 1, 1, 0}; the others tell the loads apart.
BENCHMARK(BM_WorldEffectsBurstOverAmbientBoard)
    ->Args({0, 1, 1, 0})
    ->Args({1, 1, 1, 0})
    ->Args({0, 1, 1, 1})
    ->Args({1, 1, 1, 1})
    ->Args({1, 0, 1, 1})
    ->Args({1, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
