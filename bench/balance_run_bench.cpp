// The balance run's speed, played by the real game headless. One core: runs played one after
// another in one worker process, game time against wall time (budget: at least 200 times faster
// than real time, the one start-up shared by all its rounds). Every core: a thousand seeded runs
// shared out to a worker per core (budget: under a minute).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/child_process.h"
#include "game/flow/balance_run.h"
#include "game/flow/balance_tally.h"

namespace {

namespace fs = std::filesystem;

const std::string BRIMWOLD = std::string(BRIMWOLD_TEST_CONTENT_DIR) + "/../brimwold";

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
        state.counters["speedup"] = total_virtual / total_wall;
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
        state.counters["wall_s"] = wall;
    }
}
BENCHMARK(BM_ThousandBalanceRunsOnEveryCore)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
