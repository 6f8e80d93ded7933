// The four-ball scripted round, played headless by the real game in a process of its own: wall
// time of the whole process against the virtual play time its test log reports. The budget is
// a speed-up of at least 200 (a round that plays for a minute of game time takes under 0.3 s).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const std::string BRIMWOLD = std::string(BRIMWOLD_TEST_CONTENT_DIR) + "/../brimwold";

// The "ts_ms" of "scenario_done": virtual milliseconds since the log opened, which headless is
// the game time the round took, the quit following at once. -1 when the round never finished.
double virtual_seconds(const fs::path& user_dir) {
    double last_ms = -1.0;
    for (const auto& entry : fs::directory_iterator(user_dir)) {
        if (entry.path().extension() != ".jsonl") {
            continue;
        }
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_discarded() && event.value("t", "") == "scenario_done" && event.contains("ts_ms")) {
                last_ms = event["ts_ms"].get<double>();
            }
        }
    }
    return last_ms / 1000.0;
}

void BM_FourBallScenarioProcess(benchmark::State& state) {
    const fs::path user_dir = fs::temp_directory_path() / "brimwold_scenario_bench";
    double total_virtual = 0.0;
    double total_wall = 0.0;
    for (auto _ : state) {
        std::error_code ignored;
        fs::remove_all(user_dir, ignored);
        fs::create_directories(user_dir);
        const std::string command =
            "env BRIMWOLD_USER_DIR='" + user_dir.string() +
            "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRIMWOLD_TEST_SEED=7 '" + BRIMWOLD +
            "' --headless --scenario=four_ball_round --quit-after=600 >/dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(
                "the scenario did not finish its round (is the play screen part of this build?)");
            break;
        }
        const double wall = std::chrono::duration<double>(end - start).count();
        const double played = virtual_seconds(user_dir);
        if (played < 0.0) {
            state.SkipWithError("the round never finished (no \"scenario_done\" in the test log)");
            break;
        }
        state.SetIterationTime(wall);
        total_wall += wall;
        total_virtual += played;
    }
    if (total_wall > 0.0) {
        state.counters["virtual_s"] = benchmark::Counter(total_virtual, benchmark::Counter::kAvgIterations);
        state.counters["speedup"] = total_virtual / total_wall;
    }
}

BENCHMARK(BM_FourBallScenarioProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr double PEAK_RSS_BUDGET_MB = 250.0;

// The demo round drawn through SDL's offscreen driver for the 16 s it plays, with a screenshot at
// 15 s, as `make run` does without a display: the peak resident memory of the process (budget:
// 250 MB).
// Nothing paces an offscreen swap, so a software driver left alone queues frames without bound.
void BM_OffscreenDemoPeakMemory(benchmark::State& state) {
    const fs::path user_dir = fs::temp_directory_path() / "brimwold_offscreen_bench";
    const std::string shot = (user_dir / "shot.png").string();
    double peak_mb = 0.0;
    for (auto _ : state) {
        std::error_code ignored;
        fs::remove_all(user_dir, ignored);
        fs::create_directories(user_dir);
        std::vector<std::string> args{"env",
                                      "BRIMWOLD_USER_DIR=" + user_dir.string(),
                                      "SDL_VIDEODRIVER=offscreen",
                                      "SDL_AUDIODRIVER=dummy",
                                      "BRIMWOLD_TEST_SEED=2026",
                                      BRIMWOLD,
                                      "--headless",
                                      "--scenario=demo",
                                      "--quit-after=20.25",
                                      "--screenshot=" + shot + "@15"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawnp(&child, "env", &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        rusage usage{};
        if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the offscreen demo did not finish (no offscreen renderer here?)");
            break;
        }
        if (!fs::exists(shot)) {
            state.SkipWithError("the offscreen demo wrote no screenshot");
            break;
        }
        // ru_maxrss is in kilobytes on Linux.
        peak_mb = std::max(peak_mb, static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    state.counters["peak_rss_mb"] = peak_mb;
    state.counters["budget_mb"] = PEAK_RSS_BUDGET_MB;
    if (peak_mb > PEAK_RSS_BUDGET_MB) {
        state.SkipWithError("the offscreen demo's peak resident memory is over its budget");
    }
}
BENCHMARK(BM_OffscreenDemoPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
