#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_budget.h"
#include "game/actions/score/score_formula.h"
#include "game/actions/score/score_settlement.h"
#include "game/core/score_lane.h"
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/items/peg_item.h"

namespace {

// A busy peg hit: the ball's base score, two flat aura bonuses, peg multiplier adds from two
// relics, base and extra multipliers, an override of another relic: 10 entries from 6 sources on
// 5 lanes, as a full board with a handful of scoring relics produces for every hit.
struct PegHitFixture {
    std::shared_ptr<game::BallItem> ball = std::make_shared<game::BallItem>();
    std::shared_ptr<game::PegItem> peg = std::make_shared<game::PegItem>();
    std::vector<std::shared_ptr<game::Item>> relics;

    PegHitFixture() {
        ball->item_instance_id = "standard_ball_1";
        ball->catalog_id = "ball.standard";
        peg->item_instance_id = "basic_peg_4";
        peg->catalog_id = "peg.basic";
        peg->multiply_stat("hit_score_multiplier", 1.25, "bench_peg_bonus");
        for (int i = 0; i < 4; ++i) {
            auto relic = std::make_shared<game::Item>();
            relic->item_instance_id = "relic_" + std::to_string(i);
            relic->catalog_id = "relic.bench";
            relics.push_back(relic);
        }
    }

    void fill(game::ScoreSettlement& settlement) const {
        settlement.reset();
        settlement.bind_peg_hit(peg, ball, nullptr);
        settlement.add_hit_score(10.0, ball, peg);
        settlement.add_hit_score(2.0, peg, peg);
        settlement.add_hit_score(3.0, relics[0], peg);
        settlement.add(game::ScoreLane::PEG_MULTIPLIER_ADD, 0.5, relics[1], peg);
        settlement.add(game::ScoreLane::PEG_MULTIPLIER_ADD, 0.25, relics[2], peg);
        settlement.add(game::ScoreLane::HIT_BASE_MULTIPLIER, 1.5, relics[0], peg);
        settlement.add(game::ScoreLane::HIT_BASE_MULTIPLIER, 2.0, ball, peg);
        settlement.multiply_hit_extra(2.0, relics[3], peg);
        settlement.multiply_hit_extra(1.1, relics[1], peg);
        settlement.override_hit_score(20.0, relics[2], peg, 1);
    }
};

// Resolving one settlement (freeze the multipliers, compile, evaluate) right after its rules
// filled it, as the resolver does. A settlement resolves once, so every iteration fills a fresh
// one untimed and only the resolution is clocked (manual time).
constexpr bench::Budget RESOLVE_US{"resolve_us", 1.0};
// A fixed count, so the figure checked is the one reported: left to choose, the library first runs
// a single resolution to size the run, and that cold one is checked too.
constexpr int64_t RESOLUTIONS = 100000;
void BM_ResolvePegHitSettlement(benchmark::State& state) {
    PegHitFixture fixture;
    game::ScoreSettlement settlement;
    double total = 0.0;
    for (auto _ : state) {
        fixture.fill(settlement);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(settlement.resolve(false).score);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        total += std::chrono::duration<double>(end - start).count();
    }
    bench::check_budget(state, RESOLVE_US, total / static_cast<double>(state.iterations()) * 1.0e6);
}
BENCHMARK(BM_ResolvePegHitSettlement)->UseManualTime()->Iterations(RESOLUTIONS);

// Crediting every source of a resolved score: one leave-one-out evaluation per source.
void BM_LeaveEachSourceOut(benchmark::State& state) {
    PegHitFixture fixture;
    game::ScoreSettlement settlement;
    fixture.fill(settlement);
    settlement.resolve(false);
    const int32_t sources = settlement.calculation_block->source_count();
    for (auto _ : state) {
        double credited = 0.0;
        for (int32_t source = 1; source < sources; ++source) {
            credited += settlement.evaluate_without_source(source).score;
        }
        benchmark::DoNotOptimize(credited);
    }
    state.counters["sources"] = sources - 1;
}
BENCHMARK(BM_LeaveEachSourceOut);

// What a rule pays for writing the entries, for comparison with the resolution.
void BM_FillPegHitSettlement(benchmark::State& state) {
    PegHitFixture fixture;
    game::ScoreSettlement settlement;
    for (auto _ : state) {
        fixture.fill(settlement);
        benchmark::DoNotOptimize(settlement.trace->entries.data());
    }
}
BENCHMARK(BM_FillPegHitSettlement);

}  // namespace

namespace {

// The formula alone over the same entries: compile the block and evaluate it.
void BM_CompileAndEvaluatePegHit(benchmark::State& state) {
    PegHitFixture fixture;
    game::ScoreSettlement settlement;
    fixture.fill(settlement);
    const std::vector<game::ScoreModifierEntryRef> entries(settlement.trace->entries.begin(),
                                                           settlement.trace->entries.end());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            game::ScoreFormula::evaluate(entries, game::ScoreSettlement::SETTLEMENT_PEG_HIT, 1.25, 1.0, 1.0)
                .score);
    }
}
BENCHMARK(BM_CompileAndEvaluatePegHit);

}  // namespace
