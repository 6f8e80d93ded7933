// Stat reads on the hit path: every peg hit reads the ball's score, damage and multiplier and the
// peg's hit-score factor, each resolved anew (nothing is cached), for an item with 20 local and 50
// run-wide modifiers.

#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <string>

#include "bench/bench_budget.h"
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier_registry.h"

namespace {

struct Fixture {
    std::shared_ptr<game::BallItem> ball = std::make_shared<game::BallItem>();
    game::StatModifierRegistry registry;

    // With `all_on_score` every modifier is on the stat that is read; otherwise other stats, scopes
    // that miss and tag scopes are mixed in, as on a late-run board.
    explicit Fixture(bool all_on_score) {
        ball->score_value = 10;
        ball->tags = {game::Item::Tag::SPORTS, game::Item::Tag::GEM};
        const char* local_stats[] = {game::StatId::SCORE, game::StatId::DAMAGE, game::StatId::MULTIPLIER};
        const char* operations[] = {"flat_add", "base_percent_add", "multiply", "cap_max", "flat_add"};
        for (int i = 0; i < 20; ++i) {
            const char* stat = all_on_score ? game::StatId::SCORE : local_stats[i % 3];
            ball->set_stat_modifier_value(stat, operations[i % 5], 1.0 + i * 0.01,
                                          "local_" + std::to_string(i));
        }
        const char* scopes[] = {"all", "all_balls", "tag", "item_id", "all_pegs"};
        for (int i = 0; i < 50; ++i) {
            const char* stat = all_on_score || i % 2 == 0 ? game::StatId::SCORE : game::StatId::HEALTH;
            auto modifier =
                registry.set_global_modifier_value("global_" + std::to_string(i), stat, operations[i % 5],
                                                   1.0 + i * 0.01, "global_run", nullptr, -1, scopes[i % 5]);
            modifier->set_tags({"gem", "money"});
            modifier->set_target_item_id(ball->id());
        }
    }
};

constexpr bench::Budget READ_US{"read_us", 2.0};
// A fixed count, so the figure checked is the one reported: left to choose, the library first runs
// a single read to size the run, and that cold read (caches, first block) is checked too.
constexpr int64_t READS = 200000;

void BM_StatResolutionMixed(benchmark::State& state) {
    Fixture fixture(false);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.ball->get_stat_value(game::StatId::SCORE, &fixture.registry));
    }
    bench::check_budget(state, READ_US, bench::seconds_per_iteration(state, start) * 1.0e6);
}
BENCHMARK(BM_StatResolutionMixed)->Iterations(READS);

void BM_StatResolutionAllMatching(benchmark::State& state) {
    Fixture fixture(true);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.ball->get_stat_value(game::StatId::SCORE, &fixture.registry));
    }
    bench::check_budget(state, READ_US, bench::seconds_per_iteration(state, start) * 1.0e6);
}
BENCHMARK(BM_StatResolutionAllMatching)->Iterations(READS);

}  // namespace
