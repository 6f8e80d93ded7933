// The fonts of an English start: the bytes of font files it maps (the CJK collections are 40 MB
// of them, which an English screen never draws from) and the glyph images made ahead of a round.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "bench/bench_budget.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/utf8.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/stage.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget.h"
#include "game/flow/csv_translation_loader.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/screens/main_menu.h"
#include "game/screens/register_front_door_scenes.h"

namespace {

// The Latin files alone, regular and bold (about 0.5 MB each).
constexpr bench::Budget ENGLISH_MAPPED{"mapped_mb", 2.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};
// Every glyph the content lists, made with the first glyph drawn on the home screen: at most half
// of that frame.
constexpr bench::Budget PREWARM_MS{"prewarm_ms", 8.0};
// The mega score texts' glyphs at their largest raster size, made in one frame of the floating
// text layer's warm-up before a round: at most half of that frame.
constexpr bench::Budget MEGA_RASTER_MS{"mega_raster_ms", 8.0};

// The home screen in English with its first frame recorded for drawing, as the app shows it.
void BM_EnglishHomeScreenFontFiles(benchmark::State& state) {
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    const std::string user = (std::filesystem::temp_directory_path() / "brimwold_font_bench").string();
    std::filesystem::create_directories(user);
    eng::Paths::set_user_dir(user);
    eng::Translation::instance().set_locale("en");
    double mapped = 0.0;
    for (auto _ : state) {
        eng::FontLibrary fonts;
        fonts.init();
        eng::FontLibraryMetrics metrics(fonts);
        auto theme = std::make_shared<eng::Theme>();
        theme->metrics = &metrics;
        eng::Theme::set_default(theme);
        game::CsvTranslationLoader().reload_translations();
        {
            eng::Stage stage;
            game::register_front_door_scenes(stage.scenes());
            stage.change_scene_to_path(game::MainMenu::SCENE_PATH);
            stage.process_frame(1.0 / 60.0);
            eng::CanvasRenderer renderer;
            renderer.set_clip_query(&eng::Widget::query_clip);
            eng::DrawList list;
            renderer.record(*stage.get_root(), list);
            benchmark::DoNotOptimize(list.commands().size());
            mapped = static_cast<double>(fonts.mapped_bytes()) / 1e6;
        }
        eng::Theme::set_default(nullptr);
        fonts.shutdown();
    }
    bench::check_budget(state, ENGLISH_MAPPED, mapped);
}
BENCHMARK(BM_EnglishHomeScreenFontFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The listed glyphs made into a fresh atlas, the font files already open.
void BM_GlyphPrewarm(benchmark::State& state) {
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    double total_ms = 0.0;
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::FontLibrary fonts;
        fonts.init();
        fonts.get(20)->advance(U'0');
        fonts.get(20, true)->advance(U'0');
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        made = fonts.prewarm_glyphs();
        total_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        fonts.shutdown();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = static_cast<double>(made);
    bench::check_budget(state, PREWARM_MS, total_ms / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GlyphPrewarm)->Unit(benchmark::kMillisecond)->Iterations(10);

// One warm-up frame of the mega score texts: every character of a score at the largest raster
// size, plain and with the face's and the glow's outlines, into a fresh atlas.
void BM_MegaTextRasterWarmUp(benchmark::State& state) {
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    double total_ms = 0.0;
    size_t made = 0;
    const int size = game::MegaScoreText::RASTER_SIZES[std::size(game::MegaScoreText::RASTER_SIZES) - 1];
    const std::string characters = game::MegaScoreText::WARM_UP_GLYPHS;
    for (auto _ : state) {
        state.PauseTiming();
        eng::FontLibrary fonts;
        fonts.init();
        eng::Font* font = fonts.get(size, true);
        font->advance(U'0');
        // The content's own list is made first, as the first drawn frame makes it.
        fonts.prewarm_glyphs();
        const size_t before = fonts.atlas().glyph_count();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const int outline :
             {0, game::MegaScoreText::FACE_RASTER_OUTLINE, game::MegaScoreText::GLOW_RASTER_OUTLINE}) {
            size_t offset = 0;
            while (offset < characters.size()) {
                font->glyph(eng::Utf8::next(characters, offset), outline);
            }
        }
        total_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        made = fonts.atlas().glyph_count() - before;
        state.PauseTiming();
        fonts.shutdown();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = static_cast<double>(made);
    bench::check_budget(state, MEGA_RASTER_MS, total_ms / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MegaTextRasterWarmUp)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
