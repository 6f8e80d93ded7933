// What a round's entry makes so that nothing is made once its balls are in play: the pictures of
// the run's items and of those its rules may bring in, and the glyphs of the texts first drawn
// mid-round (the large scores' suffix letters at every size among them), a picture and a text a
// drawn frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_budget.h"
#include "engine/core/paths.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/node.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/theme.h"
#include "game/board/hud/round_warmup.h"
#include "game/items/item.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"

namespace {

// The dearest frame of the entry: at most half a 60 Hz frame, as for the mega texts' warm-up.
constexpr bench::Budget WORST_FRAME_MS{"worst_frame_ms", 8.0};

// A level-one run's first round, with a supernova and a mine among its pegs (the items their rules
// may bring in are warmed too), into fresh glyph pages each iteration; the pictures are painted
// in the first one, afterwards they are already there as in a later round.
void BM_RoundWarmupFrames(benchmark::State& state) {
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    const std::string user =
        (std::filesystem::temp_directory_path() / "brimwold_round_warmup_bench").string();
    std::filesystem::create_directories(user);
    eng::Paths::set_user_dir(user);
    eng::PictureCache::set_enabled(false);
    game::ItemsDatabase::rule_factory();
    game::GameState game_state;
    for (const char* id : {"peg.supernova", "peg.mine"}) {
        game_state.database->add_item(game_state.database->get_template_by_catalog_id(id)->clone_item(),
                                      true);
    }
    double worst_ms = 0.0;
    double total_ms = 0.0;
    size_t frames = 0;
    size_t texts = 0;
    size_t pictures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::FontLibrary fonts;
        fonts.init();
        eng::FontLibraryMetrics metrics(fonts);
        auto theme = std::make_shared<eng::Theme>();
        theme->metrics = &metrics;
        eng::Theme::set_default(theme);
        // The content's own glyph list, made with the first frame drawn before any round.
        fonts.prewarm_glyphs();
        {
            eng::Node owner;
            game::RoundWarmup& warmup = game::RoundWarmup::start(owner, game_state);
            texts = warmup.texts().size();
            pictures = std::max(pictures, warmup.pictures().size());
            state.ResumeTiming();
            frames = 0;
            eng::DrawList list;
            while (!warmup.is_done()) {
                const auto start = std::chrono::steady_clock::now();
                warmup.draw(list);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                worst_ms = std::max(worst_ms, ms);
                total_ms += ms;
                ++frames;
            }
            state.PauseTiming();
        }
        eng::Theme::set_default(nullptr);
        fonts.shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["total_ms"] = total_ms / static_cast<double>(state.iterations());
    eng::PictureCache::set_enabled(true);
    bench::check_budget(state, WORST_FRAME_MS, worst_ms);
}
BENCHMARK(BM_RoundWarmupFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
