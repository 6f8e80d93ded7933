// The benchmarks' own main: the game's start-up registration first, so every benchmark measures
// the rules as the game ships them, then Google Benchmark with a console report that remembers
// whether any benchmark stopped with an error (a budget it went over) and fails the run if so.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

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
    }
};

}  // namespace

int main(int argc, char** argv) {
    game::GameAssembly::register_rules();
    // Before Google Benchmark reads the arguments, which it would refuse as unknown.
    if (game::GameAssembly::is_describe_requested(std::vector<std::string>(argv + 1, argv + argc))) {
        return game::GameAssembly::print_description();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FailureCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failures > 0) {
        std::fprintf(stderr, "brimwold_bench: %d benchmark(s) over budget or failed\n", reporter.failures);
        return 1;
    }
    return 0;
}
