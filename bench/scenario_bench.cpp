// The four-ball scripted round, played headless by the real game in a process of its own: wall
// time of the whole process against the virtual play time its test log reports. The budget is
// a speed-up of at least 200 (a round that plays for a minute of game time takes under 0.3 s).

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
