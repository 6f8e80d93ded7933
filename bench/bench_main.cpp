// The benchmarks' own main: the game's start-up registration first, so every benchmark measures
// the rules as the game ships them, then Google Benchmark with a console report that remembers
// whether any benchmark stopped with an error (a budget it went over) and fails the run if so.
// `--bench-check` is the CI run: figures that depend on the machine's speed are printed but only
// the others can fail it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_budget.h"
#include "game/flow/game_assembly.h"

namespace {

class FailureCountingReporter : public benchmark::ConsoleReporter {
public:
    int failures = 0;

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred) {
                ++failures;
            }
        }
        ConsoleReporter::ReportRuns(reports);
        // Budgets are checked as a benchmark ends, so what is pending belongs to the rows above.
        for (const std::string& over : bench::take_budget_failures()) {
            ++failures;
            const std::string name = reports.empty() ? std::string("?") : reports.front().benchmark_name();
            std::fprintf(stdout, "  OVER BUDGET %s: %s\n", name.c_str(), over.c_str());
            std::fprintf(stderr, "brimwold_bench: %s: %s\n", name.c_str(), over.c_str());
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    game::GameAssembly::register_rules();
    // Before Google Benchmark reads the arguments, which it would refuse as unknown.
    if (game::GameAssembly::is_describe_requested(std::vector<std::string>(argv + 1, argv + argc))) {
        return game::GameAssembly::print_description();
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--bench-check") {
            bench::set_check_run(true);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FailureCountingReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        // A filter that matches nothing checks nothing; that is a broken run, not a green one.
        std::fprintf(stderr, "brimwold_bench: no benchmark ran\n");
        return 1;
    }
    if (reporter.failures > 0) {
        std::fprintf(stderr, "brimwold_bench: %d benchmark(s) over budget or failed\n", reporter.failures);
        return 1;
    }
    return 0;
}
