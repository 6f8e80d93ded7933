// The balance run, played by the real game headless. One core: runs played one after another in
// one worker process, game time against wall time, the one start-up shared by all its rounds.
// Every core: a thousand seeded runs shared out to a worker per core. A worker's memory: its peak
// after a few runs against its peak after many, each read in the worker as it exits.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_budget.h"
#include "bench/child_probe.h"
#include "engine/platform/child_process.h"
#include "game/flow/balance_run.h"
#include "game/flow/balance_tally.h"

namespace {

namespace fs = std::filesystem;

const std::string BRIMWOLD = bench::game_executable();

constexpr bench::Budget ONE_CORE_SPEEDUP{"speedup", 400.0, bench::Bound::AT_LEAST};
constexpr bench::Budget THOUSAND_RUNS_WALL{"wall_s", 60.0};
// A worker stays flat: no leak or cache that grows with the number of runs it has played.
constexpr bench::Budget WORKER_GROWTH{"growth_mb", 10.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};

void quiet_environment(const fs::path& user_dir) {
    std::error_code ignored;
    fs::remove_all(user_dir, ignored);
    fs::create_directories(user_dir);
    ::setenv("BRIMWOLD_USER_DIR", user_dir.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("BRIMWOLD_TEST_SEED");
}

void BM_BalanceRoundsOnOneCore(benchmark::State& state) {
    quiet_environment(fs::temp_directory_path() / "brimwold_balance_bench_one");
    double total_virtual = 0.0;
    double total_wall = 0.0;
    int64_t rounds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<eng::ChildProcess> worker =
            eng::ChildProcess::spawn({BRIMWOLD, "--headless", "--balance=" + std::to_string(state.range(0)),
                                      "--balance-seed=1", game::BalanceRun::WORKER_ARG});
        if (!worker) {
            state.SkipWithError("the game could not start");
            break;
        }
        std::istringstream lines(worker->read_all());
        const int code = worker->wait();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0) {
            state.SkipWithError("the balance worker failed");
            break;
        }
        const std::string prefix = game::BalanceRun::LINE_PREFIX;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(prefix, 0) != 0) {
                continue;
            }
            if (std::optional<game::BalanceTally::Run> run =
                    game::BalanceTally::from_line(line.substr(prefix.size()))) {
                total_virtual += run->virtual_seconds;
                rounds += static_cast<int64_t>(run->rounds.size());
            }
        }
        state.SetIterationTime(wall);
        total_wall += wall;
    }
    if (total_wall > 0.0 && rounds > 0) {
        state.counters["rounds"] = static_cast<double>(rounds);
        state.counters["virtual_s_per_round"] = total_virtual / static_cast<double>(rounds);
        bench::check_budget(state, ONE_CORE_SPEEDUP, total_virtual / total_wall);
    }
}
BENCHMARK(BM_BalanceRoundsOnOneCore)->Arg(40)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ThousandBalanceRunsOnEveryCore(benchmark::State& state) {
    quiet_environment(fs::temp_directory_path() / "brimwold_balance_bench_all");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<eng::ChildProcess> parent =
            eng::ChildProcess::spawn({BRIMWOLD, "--headless", "--balance=1000"});
        if (!parent) {
            state.SkipWithError("the game could not start");
            break;
        }
        const std::string summary = parent->read_all();
        const int code = parent->wait();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0 || summary.find("balance: 1000 runs") == std::string::npos) {
            state.SkipWithError("the balance run did not report its 1000 runs");
            break;
        }
        state.SetIterationTime(wall);
        bench::check_budget(state, THOUSAND_RUNS_WALL, wall);
    }
}
BENCHMARK(BM_ThousandBalanceRunsOnEveryCore)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// One worker's peak memory after the first argument's runs and after the second's.
void BM_BalanceWorkerMemory(benchmark::State& state) {
    quiet_environment(fs::temp_directory_path() / "brimwold_balance_bench_memory");
    const auto worker = [](int64_t runs) {
        return bench::run_child({BRIMWOLD, "--headless", "--balance=" + std::to_string(runs),
                                 "--balance-seed=1", game::BalanceRun::WORKER_ARG},
                                {}, true);
    };
    for (auto _ : state) {
        const bench::ChildRun few = worker(state.range(0));
        const bench::ChildRun many = worker(state.range(1));
        if (few.exit_code != 0 || many.exit_code != 0) {
            state.SkipWithError("the balance worker failed");
            return;
        }
        state.counters["few_runs_peak_mb"] = few.peak_mb;
        state.counters["many_runs_peak_mb"] = many.peak_mb;
        bench::check_budget(state, WORKER_GROWTH, many.peak_mb - few.peak_mb);
    }
}
// 20 against 500 is the budget's own span; 20 against 120 is the shorter check CI runs.
BENCHMARK(BM_BalanceWorkerMemory)->Args({20, 500})->Args({20, 120})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
