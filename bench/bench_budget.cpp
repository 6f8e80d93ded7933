#include "bench/bench_budget.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

bool g_check_run = false;

struct Failure {
    std::string figure;
    std::string message;
};
std::vector<Failure> g_failures;

bool within(const Budget& budget, double value) {
    return budget.bound == Bound::AT_MOST ? value <= budget.limit : value >= budget.limit;
}

}  // namespace

std::vector<std::string> take_budget_failures() {
    std::vector<std::string> taken;
    taken.reserve(g_failures.size());
    for (Failure& failure : g_failures) {
        taken.push_back(std::move(failure.message));
    }
    g_failures.clear();
    return taken;
}

void set_check_run(bool check_run) {
    g_check_run = check_run;
}

bool is_check_run() {
    return g_check_run;
}

const std::string& planted_figure() {
    static const std::string planted = [] {
        const char* value = std::getenv("BRIMWOLD_BENCH_PLANT_OVER_BUDGET");
        return std::string(value != nullptr ? value : "");
    }();
    return planted;
}

bool check_budget(benchmark::State& state, const Budget& budget, double value) {
    if (!planted_figure().empty() && planted_figure() == budget.figure) {
        value = budget.bound == Bound::AT_MOST ? budget.limit * 2.0 + 1.0 : budget.limit * 0.5 - 1.0;
    }
    const std::string name = budget.figure;
    // The library runs a benchmark a few times to choose its iteration count and reports only the
    // last run, so the last run's figure is the one that passes or fails: a first run of one
    // iteration (a frame that compiles its shaders, say) says nothing about the row reported.
    std::erase_if(g_failures, [&name](const Failure& failure) { return failure.figure == name; });
    state.counters[name] = value;
    state.counters[name + "_budget"] = budget.limit;
    if (within(budget, value)) {
        return true;
    }
    if (g_check_run && budget.standing != 0.0) {
        Budget standing = budget;
        standing.limit = budget.standing;
        if (within(standing, value)) {
            std::fprintf(stderr,
                         "bench check: %s is %.4g, not yet within %.4g, not above where it stands (%.4g)\n",
                         budget.figure, value, budget.limit, budget.standing);
            return true;
        }
    }
    char message[256];
    std::snprintf(message, sizeof message, "%s is %.4g, over its budget of %s %.4g", budget.figure, value,
                  budget.bound == Bound::AT_MOST ? "at most" : "at least", budget.limit);
    if (g_check_run && budget.depends == Depends::MACHINE_SPEED) {
        // A loaded CI machine says nothing about the game's speed; the figure is still printed.
        std::fprintf(stderr, "bench check: %s (speed-dependent, not failed here)\n", message);
        return true;
    }
    g_failures.push_back({name, message});
    return false;
}

}  // namespace bench

namespace bench {

double seconds_per_iteration(const benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
}

}  // namespace bench

namespace {

// For the planted-budget check: over its budget in the library's first run of one iteration and
// within it in the runs after, as a benchmark whose first frame compiles its shaders is. The run
// must pass, since only the last run is reported. Registered only when the check asks for it.
void BM_BudgetDecidedByTheLastRun(benchmark::State& state) {
    constexpr bench::Budget ONE{"first_run_figure", 1.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};
    for (auto _ : state) {
        benchmark::ClobberMemory();
    }
    bench::check_budget(state, ONE, state.max_iterations == 1 ? 2.0 : 0.0);
}

[[maybe_unused]] const auto* const LAST_RUN_BENCHMARK =
    std::getenv("BRIMWOLD_BENCH_SELF_CHECK") != nullptr
        ? benchmark::RegisterBenchmark("BM_BudgetDecidedByTheLastRun", BM_BudgetDecidedByTheLastRun)
              -> MinTime(0.001)
        : nullptr;

}  // namespace
