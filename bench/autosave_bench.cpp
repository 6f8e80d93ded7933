// The autosave of a late run: 60 owned items, 27 placed pegs and 200 modifiers (run-wide, rule
// value and item-local), written at a save point and read back into a whole game state when the
// player continues.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_budget.h"
#include "engine/core/paths.h"
#include "game/items/item.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_save_service.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

constexpr size_t ITEM_COUNT = 60;
constexpr int64_t PEG_COUNT = 27;

struct LateRun {
    test::ScopedTempDir user_dir;
    std::shared_ptr<game::GameState> state;

    LateRun() {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        eng::Paths::set_user_dir(user_dir.path());
        game::CollectionProgressService::set_headless(true);

        state = std::make_shared<game::GameState>();
        game::RunState& run = *state->run_state;
        run.current_level = 7;
        run.level_round = 4;
        state->roll_starting_balls();
        state->confirm_starting_balls();
        // Pegs first so the board is full, then balls and relics to sixty items.
        const std::vector<game::ItemRef> pegs = state->database->peg_templates();
        run.peg_layout.clear();
        for (int64_t slot = 0; slot < PEG_COUNT; ++slot) {
            game::ItemRef peg = pegs[static_cast<size_t>(slot) % pegs.size()]->clone_item();
            state->database->add_item(peg, false);
            run.peg_layout.push_back({peg->id(), slot});
        }
        const std::vector<game::ItemRef> balls = state->database->ball_templates();
        const std::vector<game::ItemRef> relics = state->database->relic_templates();
        for (size_t i = 0; run.item_pool.size() < ITEM_COUNT; ++i) {
            const auto& source = i % 3 == 0 ? relics : balls;
            state->database->add_item(source[i % source.size()]->clone_item(), false);
        }
        game::StatModifierRegistry& registry = run.ensure_stat_modifier_registry();
        for (int i = 0; i < 100; ++i) {
            registry.set_global_modifier_value("bench_global_" + std::to_string(i), "score", "flat_add",
                                               0.5 * i);
        }
        for (int i = 0; i < 40; ++i) {
            run.ensure_rule_value_store().add_modifier("bench_rule_" + std::to_string(i), nullptr, nullptr,
                                                       "bonus", "multiply", 1.01);
        }
        for (int i = 0; i < 60; ++i) {
            run.item_pool[static_cast<size_t>(i)]->add_stat_flat("damage", 0.25,
                                                                 "bench_local_" + std::to_string(i));
        }
        state->enter_shop(true);
        state->restore_flow_state(static_cast<int64_t>(game::GameState::FlowState::SHOP));
    }

    ~LateRun() {
        game::CollectionProgressService::set_headless(false);
        eng::Paths::reset();
    }
};

constexpr bench::Budget WRITE_MS{"write_ms", 5.0};
constexpr bench::Budget READ_MS{"read_and_restore_ms", 1.0};

void BM_AutosaveWrite(benchmark::State& bench) {
    LateRun run;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : bench) {
        run.state->trigger_autosave(game::RunSaveService::SavePoint::SHOP_MUTATION);
    }
    bench::check_budget(bench, WRITE_MS, bench::seconds_per_iteration(bench, start) * 1000.0);
}
BENCHMARK(BM_AutosaveWrite)->Unit(benchmark::kMillisecond);

void BM_AutosaveReadAndRestore(benchmark::State& bench) {
    LateRun run;
    run.state->trigger_autosave(game::RunSaveService::SavePoint::SHOP_MUTATION);
    game::RunSaveService service;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : bench) {
        std::shared_ptr<game::GameState> restored = service.restore_game_state(service.load_save_payload());
        benchmark::DoNotOptimize(restored);
    }
    bench::check_budget(bench, READ_MS, bench::seconds_per_iteration(bench, start) * 1000.0);
}
BENCHMARK(BM_AutosaveReadAndRestore)->Unit(benchmark::kMillisecond);

}  // namespace
