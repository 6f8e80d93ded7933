#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/stage.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget.h"
#include "game/flow/csv_translation_loader.h"
#include "game/run/items_database.h"
#include "game/screens/main_menu.h"
#include "game/screens/register_front_door_scenes.h"
#include "game/screens/settings_store.h"

namespace {

// The home screen built in this process as the app builds it, headless: fonts, translations, the
// stage with its scenes, the home screen, and its first frame recorded for drawing, to see where
// the game's own part of a start goes (the whole start, process, window and GL included, is
// BM_StartupToFirstHomeFrame). "Ready" adds the whole prewarm with a warm effect cache, the
// catalogue loaded from scratch as in a fresh process.
struct StartupRun {
    eng::FontLibrary fonts;
    std::unique_ptr<eng::FontLibraryMetrics> metrics;
    std::unique_ptr<eng::Stage> stage;
    game::MainMenu* menu = nullptr;

    void boot() {
        fonts.init();
        metrics = std::make_unique<eng::FontLibraryMetrics>(fonts);
        auto theme = std::make_shared<eng::Theme>();
        theme->metrics = metrics.get();
        eng::Theme::set_default(theme);
        game::CsvTranslationLoader().reload_translations();
        stage = std::make_unique<eng::Stage>();
        game::register_front_door_scenes(stage->scenes());
        menu = dynamic_cast<game::MainMenu*>(stage->change_scene_to_path(game::MainMenu::SCENE_PATH));
        frame();
    }
    void frame() {
        stage->process_physics(eng::Stage::PHYSICS_STEP);
        stage->process_frame(1.0 / 60.0);
        eng::CanvasRenderer renderer;
        renderer.set_clip_query(&eng::Widget::query_clip);
        eng::DrawList list;
        renderer.record(*stage->get_root(), list);
        benchmark::DoNotOptimize(list.commands().size());
        stage->notify_frame_drawn();
    }
    ~StartupRun() {
        stage.reset();
        eng::Theme::set_default(nullptr);
        fonts.shutdown();
    }
};

void prepare_folders() {
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    const std::string user = (std::filesystem::temp_directory_path() / "brimwold_startup_bench").string();
    std::filesystem::create_directories(user);
    eng::Paths::set_user_dir(user);
    // A warm effect cache: the effects stage has run for this version and build.
    game::SettingsStore::write_value(game::SettingsStore::KEY_VFX_PREWARM_CACHE_KEY,
                                     game::MainMenu::current_cache_key());
}

void BM_HomeScreenBuiltInProcess(benchmark::State& state) {
    prepare_folders();
    for (auto _ : state) {
        game::ItemsDatabase::reset_process_caches();
        StartupRun run;
        run.boot();
        benchmark::DoNotOptimize(run.menu);
    }
}
BENCHMARK(BM_HomeScreenBuiltInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupToReadyWarmCache(benchmark::State& state) {
    prepare_folders();
    int64_t frames = 0;
    for (auto _ : state) {
        game::ItemsDatabase::reset_process_caches();
        StartupRun run;
        run.boot();
        while (run.menu != nullptr && !run.menu->is_prewarm_ready() && frames < 100000) {
            run.frame();
            ++frames;
        }
    }
    state.counters["frames_to_ready"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
}
BENCHMARK(BM_StartupToReadyWarmCache)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
