// Resolving queued peg hits through the per-frame pump: the steady load of a busy shot, with 0, 8
// and 32 trivial rules on the peg; the budgets are for 8. The allocation counter counts every
// global operator new while a pump runs, reported per resolved action. Under callgrind a hit
// should cost at most 10k instructions.
//
// Instructions a hit: one iteration (10,000 hits) with only the pumps counted, divided by 10,000:
//   valgrind --tool=callgrind --toggle-collect='game::ActionResolver::pump_budgeted*'
//     brimwold_bench --benchmark_filter='BM_PumpQueuedPegHits/8$' --benchmark_min_time=0.001
// BM_PumpQueuedPegHits/8/instructions runs exactly that and checks the figure.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_budget.h"
#include "bench/callgrind_probe.h"
#include "game/actions/action_resolver.h"
#include "game/actions/commands/command_handler_registry.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/score_settlement.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_registry.h"
#include "tests/support/resolver_fake_board.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_allocations{0};

}  // namespace

// The counting replacements pair malloc with free throughout; GCC cannot see that across the
// replaced operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    std::abort();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

#pragma GCC diagnostic pop

namespace {

constexpr int HITS = 10000;
constexpr int RULES_PER_HIT = 8;
constexpr bench::Budget ACTIONS_PER_S{"actions_per_s", 1.0e6, bench::Bound::AT_LEAST};
constexpr bench::Budget ALLOCATIONS_PER_ACTION{"allocations_per_action", 8.0, bench::Bound::AT_MOST,
                                               bench::Depends::NOTHING};

/// The recording fake, less the one record the real board does not make: the real runtime's
/// participant flush is a flag check, while the fake appends a line to its log after every action.
class BenchBoard : public test::ResolverFakeBoard {
public:
    void flush_rule_participants_changed() override {}
};

void BM_PumpQueuedPegHits(benchmark::State& state) {
    const int rules = static_cast<int>(state.range(0));
    BenchBoard board;
    board.has_feedback = false;  // the presenter's own cost is not the resolver's
    auto registry = std::make_shared<game::RuleRegistry>();
    for (int i = 0; i < rules; ++i) {
        registry->register_binding(game::RuleBinding::make(
            "bench.rule_" + std::to_string(i), game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
            game::RuleContext::handler(
                [](game::RuleContext& context) { context.settlement().add_hit_base_score(1.0); }),
            game::ActionRole::TARGET_PEG));
    }
    game::ActionResolver resolver;
    resolver.setup(&board, registry, game::CommandHandlerRegistry::make_board_dispatcher(&board));

    auto ball_item = std::make_shared<game::BallItem>();
    ball_item->damage = 0.0;  // hits only: no peg-damage children
    test::ResolverFakeBall ball;
    ball.carried_item = ball_item;
    auto peg_item = std::make_shared<game::PegItem>();
    test::ResolverFakePeg peg;
    peg.item = peg_item;

    int64_t actions = 0;
    int64_t allocations = 0;
    double timed_seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < HITS; ++i) {
            auto hit = game::HitEvent::make(&ball, &peg, true);
            resolver.enqueue_root(game::GameplayAction::make("peg_hit", {{"peg", game::ActionValue(&peg)},
                                                                         {"peg_item", peg_item},
                                                                         {"ball", game::ActionValue(&ball)},
                                                                         {"ball_item", ball_item},
                                                                         {"hit_event", hit}}));
        }
        g_allocations.store(0);
        g_counting.store(true);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (resolver.has_pending_actions()) {
            ++board.physics_frame;
            actions += resolver.pump_budgeted();
        }
        timed_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        g_counting.store(false);
        allocations += g_allocations.load();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(actions);
    const double per_action =
        actions > 0 ? static_cast<double>(allocations) / static_cast<double>(actions) : 0.0;
    if (state.range(0) == RULES_PER_HIT) {
        bench::check_budget(state, ALLOCATIONS_PER_ACTION, per_action);
        bench::check_budget(state, ACTIONS_PER_S, static_cast<double>(actions) / timed_seconds);
    } else {
        state.counters["allocations_per_action"] = per_action;
    }
}
BENCHMARK(BM_PumpQueuedPegHits)->Arg(0)->Arg(RULES_PER_HIT)->Arg(32)->Unit(benchmark::kMillisecond);

// The instructions of a hit on the fake board with 8 rules, counted by callgrind in a child run of
// BM_PumpQueuedPegHits/8 (one iteration: 10,000 hits): a figure the machine's load does not move.
// Without valgrind the figure is not measured and nothing is checked.
constexpr bench::Budget INSTRUCTIONS_PER_HIT{"instructions_per_hit", 10000.0, bench::Bound::AT_MOST,
                                             bench::Depends::NOTHING};

void BM_PumpInstructionsPerHit(benchmark::State& state) {
    bench::CallgrindCount count;
    for (auto _ : state) {
        count =
            bench::callgrind_child_count("^BM_PumpQueuedPegHits/8$", "game::ActionResolver::pump_budgeted*");
    }
    if (!count.counted) {
        std::fprintf(stderr, "BM_PumpQueuedPegHits/8/instructions: not measured: %s\n", count.why.c_str());
        state.counters["instructions_measured"] = 0;
        return;
    }
    bench::check_budget(state, INSTRUCTIONS_PER_HIT, count.instructions / HITS);
}
// Named under the benchmark it measures, so the figure is checked wherever that one's are.
[[maybe_unused]] const auto* const INSTRUCTIONS_BENCHMARK =
    benchmark::RegisterBenchmark("BM_PumpQueuedPegHits/8/instructions", BM_PumpInstructionsPerHit)
        -> Iterations(1) -> Unit(benchmark::kMillisecond);

// The resolver asks the registry several times per action; a cached answer must cost a lookup
// and no allocation.
void BM_RegistryCachedQuery(benchmark::State& state) {
    game::RuleRegistry registry;
    for (int i = 0; i < RULES_PER_HIT; ++i) {
        registry.register_binding(game::RuleBinding::make(
            "bench.rule_" + std::to_string(i), game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
            game::RuleContext::handler([](game::RuleContext&) {}), game::ActionRole::TARGET_PEG));
    }
    const std::string type = "peg_hit";
    int64_t queries = 0;
    g_allocations.store(0);
    g_counting.store(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.bindings_for(type, "modify", game::ActionRole::TARGET_PEG));
        benchmark::DoNotOptimize(registry.has_bindings_for_action(type));
        ++queries;
    }
    g_counting.store(false);
    state.SetItemsProcessed(queries);
    state.counters["allocations_per_query"] = benchmark::Counter(
        queries > 0 ? static_cast<double>(g_allocations.load()) / static_cast<double>(queries) : 0.0);
}
BENCHMARK(BM_RegistryCachedQuery);

// What the resolver asks per phase and participant: the typed query answers from a table.
void BM_RegistryTypedQuery(benchmark::State& state) {
    game::RuleRegistry registry;
    for (int i = 0; i < RULES_PER_HIT; ++i) {
        registry.register_binding(game::RuleBinding::make(
            "bench.rule_" + std::to_string(i), game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
            game::RuleContext::handler([](game::RuleContext&) {}), game::ActionRole::TARGET_PEG));
    }
    int64_t queries = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.bindings_for(game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                                       game::ActionRole::TARGET_PEG));
        benchmark::DoNotOptimize(registry.has_bindings_for_action(game::ActionType::PEG_HIT));
        ++queries;
    }
    state.SetItemsProcessed(queries);
}
BENCHMARK(BM_RegistryTypedQuery);

}  // namespace
