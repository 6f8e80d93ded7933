/*
 * Measures the cost of drawing through the engine's renderer against a real offscreen GL context:
 * a synthetic board drawn in full, the same board recorded without GL, a large instanced batch,
 * and an effect whose shader is created anew per play. Nodes write commands into a draw list,
 * which the backend then turns into GL work. The benchmarks share one process-wide context,
 * backend and font library through gl(), and each skips itself if that set did not come up. Caches
 * are filled before timing starts where a first frame would distort the figure.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_budget.h"
#include "engine/core/joined_text.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture_generator.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"

namespace {

// One compiled program per effect source however often it plays, and no growth over the plays.
constexpr bench::Budget HELD_PROGRAMS{"gl_programs", 8.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};
constexpr bench::Budget RSS_GROWTH_MB{"rss_growth_mb", 4.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};

using eng::Color;
using eng::Rect;
using eng::Vector2;

// Size requested for the offscreen drawable, and also the bounds into which the spark and instance
// positions are wrapped.
constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

// One offscreen GL context for the whole benchmark process.
struct OffscreenGl {
    OffscreenGl() {
        // Must precede the context's creation, because SDL reads the variable when its video
        // subsystem starts; the last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The chain stops at the first failure, so the backend and fonts are initialised only once
        // a context exists, and ok means that all three succeeded.
        ok = context.create_offscreen(WIDTH, HEIGHT) && backend.init() && fonts.init();
    }
    // Teardown runs in the reverse order of set-up, so the context is still there while fonts and
    // backend release what they hold. It also runs when ok is false.
    ~OffscreenGl() {
        fonts.shutdown();
        backend.shutdown();
        context.destroy();
    }
    eng::FrameTarget target() const {
        eng::FrameTarget t;
        t.framebuffer_size = context.drawable_size();
        t.viewport = Rect(Vector2(), t.framebuffer_size);
        return t;
    }
    eng::GlContext context;
    eng::GlBackend backend;
    eng::FontLibrary fonts;
    bool ok = false;
};

// Built on the first call and kept until the process exits. A failed set-up is not retried: later
// callers get the same instance with ok still false.
OffscreenGl& gl() {
    static OffscreenGl instance;
    return instance;
}

class Sprite : public eng::Node {
public:
    Sprite(eng::TextureRef texture, double size) : _texture(std::move(texture)), _size(size) {}
    void draw(eng::DrawList& list) override {
        // Centred on the node's origin: a size of 36 covers -18 to 18 on both axes, so
        // set_position places the middle of the sprite.
        list.draw_texture_rect(_texture, Rect(-_size / 2, -_size / 2, _size, _size));
    }

private:
    eng::TextureRef _texture;
    double _size;
};

class BallActor : public eng::Node {
public:
    BallActor(eng::TextureRef texture, int seed) : _texture(std::move(texture)), _seed(seed) {}
    void draw(eng::DrawList& list) override {
        // The trail is in the ball's local space: the last 24 positions behind it.
        _points.clear();
        // Runs from the far end of the trail to the ball: i = 24 gives y = -216 and i = 0 gives
        // the origin, 25 points in all. The seed shifts the sine's phase, so each ball's trail
        // bends differently.
        for (int i = 24; i >= 0; --i) {
            _points.push_back(Vector2(-i * 3.0 * std::sin(_seed + i * 0.05), -i * 9.0));
        }
        eng::LineStyle style;
        style.width = 20;
        // The style takes addresses, so the curve and gradient are members that outlive this
        // call's locals.
        style.width_curve = &_taper;
        style.gradient = &_fade;
        style.round_caps = true;
        list.draw_polyline(_points, style);
        list.draw_texture_rect(_texture, Rect(-14, -14, 28, 28));
    }

private:
    eng::TextureRef _texture;
    int _seed;
    // A member rather than a local so that its capacity survives clear() and later frames need not
    // allocate again.
    std::vector<Vector2> _points;
    eng::Curve _taper{{0.0, 0.05}, {1.0, 1.0}};
    eng::Gradient _fade{{0.0, Color(1, 0.6f, 0.2f, 0.0f)}, {1.0, Color(1, 0.9f, 0.5f, 0.9f)}};
};

class TextNode : public eng::Node {
public:
    TextNode(eng::Font* font, std::string text) : _font(font), _text(std::move(text)) {}
    void draw(eng::DrawList& list) override {
        list.draw_string(_font, Vector2(), _text, Color(1, 1, 1), 3, Color(0, 0, 0, 1));
    }

private:
    // Not owned: it comes from the font library inside the static OffscreenGl, which outlasts the
    // scene.
    eng::Font* _font;
    std::string _text;
};

// 2,000 additive quads of one texture, as a pooled effect layer draws them.
class Sparks : public eng::Node {
public:
    explicit Sparks(eng::TextureRef texture) : _texture(std::move(texture)) {}
    void draw(eng::DrawList& list) override {
        list.set_blend_mode(eng::BlendMode::ADD);
        for (int i = 0; i < 2000; ++i) {
            // Positions depend on i alone, so every frame draws the same quads. For i = 21, x is
            // 777 wrapped to 57 and y is 1281 wrapped to 1. The two wraps only coincide after
            // 11,520 steps, so no two of the 2,000 quads share a position.
            const double x = std::fmod(i * 37.0, WIDTH);
            const double y = std::fmod(i * 61.0, HEIGHT);
            list.draw_texture_rect(_texture, Rect(x, y, 12, 12), Color(1, 0.7f, 0.3f, 0.6f));
        }
    }

private:
    eng::TextureRef _texture;
};

std::unique_ptr<eng::Node> make_board(OffscreenGl& g, eng::TextureRef peg, eng::TextureRef ball,
                                      eng::TextureRef dot) {
    auto root = std::make_unique<eng::Node>("root");
    auto* board = root->make_child<eng::Node>("board");
    for (int i = 0; i < 27; ++i) {
        auto* p = board->make_child<Sprite>(peg, 36);
        // Three rows of nine: i = 13 is column 4 of row 1, at (360, 460).
        p->set_position(Vector2(80 + (i % 9) * 70, 300 + (i / 9) * 160));
    }
    for (int i = 0; i < 10; ++i) {
        auto* b = board->make_child<BallActor>(ball, i);
        b->set_position(Vector2(60 + i * 65, 500 + (i % 3) * 200));
    }
    board->make_child<Sparks>(dot);
    auto* hud = root->make_child<eng::Layer>("hud", 2);
    eng::Font* font = g.fonts.get(26, true);
    for (int i = 0; i < 30; ++i) {
        // Alternates Latin and Chinese labels so that both kinds of glyph are drawn: i = 4 gives
        // "+60 x2" and i = 5 gives "得分 5".
        auto* label = hud->make_child<TextNode>(
            font, i % 2 == 0 ? eng::joined_text({"+", std::to_string(i * 15), " x2"})
                             : eng::joined_text({"得分 ", std::to_string(i)}));
        label->set_position(Vector2(20 + (i % 5) * 140, 60 + (i / 5) * 40));
    }
    return root;
}

void BM_BoardFrame(benchmark::State& state) {
    OffscreenGl& g = gl();
    if (!g.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    auto peg = eng::TextureGenerator::ring(64, 10);
    auto ball = eng::TextureGenerator::soft_dot(32, 0.5);
    auto dot = eng::TextureGenerator::soft_dot(16);
    auto root = make_board(g, peg, ball, dot);
    eng::CanvasRenderer renderer;
    const eng::FrameTarget target = g.target();
    renderer.render(*root, g.backend, target);  // glyphs and textures upload once, outside the timing
    // Waits for the warm-up frame's GL work, which would otherwise be charged to the first timed
    // iteration.
    g.backend.finish();
    for (auto _ : state) {
        renderer.render(*root, g.backend, target);
        // Inside the timing, so the figure covers the rendering itself and not just the queuing of
        // commands.
        g.backend.finish();
    }
    state.counters["draw_calls"] = g.backend.stats().draw_calls;
    state.counters["vertices"] = g.backend.stats().vertices;
}
// Wall time is used because waiting on GL need not show up as CPU time of this thread.
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Recording alone (what the CPU pays per frame before GL sees anything).
void BM_BoardFrameRecordOnly(benchmark::State& state) {
    // GL is needed even though nothing is submitted, since make_board takes its font from the
    // shared library, which is initialised only after the context.
    OffscreenGl& g = gl();
    if (!g.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    auto root = make_board(g, eng::TextureGenerator::ring(64, 10), eng::TextureGenerator::soft_dot(32, 0.5),
                           eng::TextureGenerator::soft_dot(16));
    eng::CanvasRenderer renderer;
    eng::DrawList list;
    for (auto _ : state) {
        renderer.record(*root, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["commands"] = static_cast<double>(list.command_count());
}
BENCHMARK(BM_BoardFrameRecordOnly)->Unit(benchmark::kMillisecond);

void BM_InstancedQuads(benchmark::State& state) {
    OffscreenGl& g = gl();
    if (!g.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    eng::InstanceBatch batch(true, true);
    batch.set_instance_count(count);
    batch.set_quad_size(Vector2(10, 10));
    for (int i = 0; i < count; ++i) {
        batch.set_instance_transform(
            i, eng::Transform::from_parts(Vector2(std::fmod(i * 7.0, WIDTH), std::fmod(i * 13.0, HEIGHT)),
                                          i * 0.1, Vector2(1, 1)));
        batch.set_instance_color(i, Color(0.2f, 0.8f, 0.3f, 0.8f));
    }
    auto dot = eng::TextureGenerator::soft_dot(16);
    // A copy of the batch's data that the loop edits and hands back whole. Changing element 3
    // needs at least one instance.
    std::vector<float> buffer = batch.buffer();
    const eng::FrameTarget target = g.target();
    for (auto _ : state) {
        // The whole buffer is rewritten and uploaded every frame, as effects that animate on the CPU do.
        buffer[3] += 0.01f;
        batch.set_buffer(buffer.data(), buffer.size());
        eng::DrawList list;
        list.set_blend_mode(eng::BlendMode::ADD);
        list.draw_instances(batch, dot);
        g.backend.begin_frame(target);
        g.backend.submit(list);
        g.backend.end_frame();
        g.backend.finish();
    }
    state.counters["draw_calls"] = g.backend.stats().draw_calls;
    state.counters["instances"] = g.backend.stats().instances;
}
BENCHMARK(BM_InstancedQuads)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory of the process in MB (Linux: the second field of /proc/self/statm, in pages).
double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0;
    long pages_resident = 0;
    // The first field is read only to reach the second. With 4,096-byte pages, 25,600 resident
    // pages give 100 MB; if the file cannot be opened, the result is 0.
    statm >> pages_total >> pages_resident;
    return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Effects that load their shader anew for every play, as the board's world effects do: each play
// a new shader object with the same sources, drawn once. A software driver compiles a program
// into machine code of its own, so a program per play grows the process by megabytes a play;
// the backend compiles each source once. Reports the programs held and the growth of resident
// memory over the plays (both must stay flat).
void BM_EffectShaderPerPlay(benchmark::State& state) {
    OffscreenGl& g = gl();
    if (!g.ok) {
        state.SkipWithError("offscreen GL is not available");
        return;
    }
    const char* fragment = R"(
in vec4 v_color;
uniform float current_time;
out vec4 frag_color;
void main() { frag_color = v_color * (0.5 + 0.5 * sin(current_time)); }
)";
    const eng::FrameTarget target = g.target();
    // Material, shader and list are all local, so each play drops its own references on return and
    // the benchmark itself accumulates none. The index varies the uniform and shifts the
    // rectangle, while the shader source stays the same.
    const auto play = [&](int i) {
        auto material = std::make_shared<eng::Material>(std::make_shared<eng::Shader>("glow", "", fragment));
        material->set_uniform("current_time", 0.01 * i);
        eng::DrawList list;
        list.set_material(material);
        list.draw_rect(Rect(10.0 + i % 50, 10, 40, 40), Color(1, 0.5f, 0.2f, 0.8f));
        g.backend.begin_frame(target);
        g.backend.submit(list);
        g.backend.end_frame();
        g.backend.finish();
    };
    // Played before the memory baseline is taken, so the one expected compilation does not count
    // as growth.
    play(0);
    const double start_mb = resident_mb();
    int plays = 0;
    for (auto _ : state) {
        play(++plays);
    }
    state.counters["plays"] = plays;
    // The count belongs to the shared backend, so it can include programs that other benchmarks in
    // this process caused to be compiled.
    bench::check_budget(state, HELD_PROGRAMS, static_cast<double>(g.backend.gl_program_count()));
    bench::check_budget(state, RSS_GROWTH_MB, resident_mb() - start_mb);
}
// The count is fixed because growth depends on the number of plays: 4 MB over 300 plays allows
// about 14 KB each.
BENCHMARK(BM_EffectShaderPerPlay)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
