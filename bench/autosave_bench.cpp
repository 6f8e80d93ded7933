// The autosave of a late run: 60 owned items, 27 placed pegs and 200 modifiers (run-wide, rule
// value and item-local) at level 12, written at a save point and read back into a whole game state
// when the player continues; and a save at the reader's cap, made of the most entries a file that
// size can hold, which must load in time linear in its size. Each carries its budget and fails
// over it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_budget.h"
#include "engine/core/files.h"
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
        run.current_level = 12;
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

// The mean wall time of one iteration, checked against `budget_ms` once the runs are done. The
// benchmarks run a fixed count of iterations after one untimed warm-up: a sizing run of a single
// cold iteration would fail the budget on its own.
class MeanBudget {
public:
    explicit MeanBudget(bench::Budget budget) : _budget(budget) {}
    void start() { _started = std::chrono::steady_clock::now(); }
    void stop() {
        _total +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _started).count();
        ++_runs;
    }
    void check(benchmark::State& state) const {
        bench::check_budget(state, _budget, _runs == 0 ? 0.0 : _total / static_cast<double>(_runs));
    }

private:
    bench::Budget _budget;
    double _total = 0.0;
    int64_t _runs = 0;
    std::chrono::steady_clock::time_point _started;
};

void BM_AutosaveWrite(benchmark::State& bench) {
    LateRun run;
    run.state->trigger_autosave(game::RunSaveService::SavePoint::SHOP_MUTATION);
    MeanBudget budget({"write_ms", 5.0});
    for (auto _ : bench) {
        budget.start();
        run.state->trigger_autosave(game::RunSaveService::SavePoint::SHOP_MUTATION);
        budget.stop();
    }
    budget.check(bench);
}
BENCHMARK(BM_AutosaveWrite)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AutosaveReadAndRestore(benchmark::State& bench) {
    LateRun run;
    run.state->trigger_autosave(game::RunSaveService::SavePoint::SHOP_MUTATION);
    game::RunSaveService service;
    service.load_game_state();
    // About 6.3M instructions a load: the text parser a little over half, the restore most of the
    // rest.
    MeanBudget budget({"read_and_restore_ms", 1.0});
    for (auto _ : bench) {
        budget.start();
        std::shared_ptr<game::GameState> restored = service.load_game_state();
        budget.stop();
        if (restored == nullptr) {
            bench.SkipWithError("the autosave did not load");
            break;
        }
    }
    budget.check(bench);
}
BENCHMARK(BM_AutosaveReadAndRestore)->Unit(benchmark::kMillisecond)->Iterations(200);

// Continue on a save just under the reader's cap holding over a million run-wide modifiers, the
// cheapest entry a file can repeat: read, parsed, checked and bounded in under a second.
void BM_AutosaveLoadAtTheCap(benchmark::State& bench) {
    test::ScopedTempDir user_dir;
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    eng::Paths::set_user_dir(user_dir.path());
    std::string text =
        "{\"schema_version\": 4, \"flow_state\": 5, \"items\": [{\"id\": \"standard_ball_1\", "
        "\"catalog_id\": "
        "\"ball.standard\"}], \"run_state\": {\"base_balls_per_run\": 4, \"ball_slot_bonus\": 0, "
        "\"current_level\": "
        "1, \"level_round\": 1, \"wallet_cash\": 0, \"equipped_ball_ids\": [\"standard_ball_1\"], "
        "\"equipped_relic_ids\": [], \"global_modifiers\": {";
    for (size_t n = 0; text.size() < game::RunSaveService::MAX_SAVE_BYTES - 64; ++n) {
        text += (n == 0 ? "\"" : ",\"") + std::to_string(n) + "\":{}";
    }
    text += "}}}";
    eng::Files::make_dirs(eng::Paths::user_path(game::RunSaveService::SAVES_DIR));
    game::RunSaveService service;
    MeanBudget budget({"load_at_cap_ms", 1000.0});
    for (auto _ : bench) {
        eng::Files::write_text_atomic(game::RunSaveService::file_path(), text);
        budget.start();
        std::shared_ptr<game::GameState> restored = service.load_game_state();
        budget.stop();
        if (restored == nullptr) {
            bench.SkipWithError("the save at the cap did not load");
            break;
        }
    }
    budget.check(bench);
    eng::Paths::reset();
}
BENCHMARK(BM_AutosaveLoadAtTheCap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
