// Whole headless processes of the real game, start-up included: scripted rounds against the game
// time their test logs report, a run that quits after its first frame, and the peak memory of
// each, read in the child as it exits.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_budget.h"
#include "bench/child_probe.h"

namespace {

namespace fs = std::filesystem;

// A headless round plays at least 400 times faster than real time, start-up and all.
constexpr bench::Budget ROUND_SPEEDUP{"speedup", 400.0, bench::Bound::AT_LEAST};
constexpr bench::Budget HEADLESS_PEAK{"peak_mb", 40.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};
// From the process's start to its exit after the home screen's first frame.
constexpr bench::Budget STARTUP_MS{"startup_ms", 15.0};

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

fs::path fresh_user_dir(const std::string& name) {
    const fs::path user_dir = fs::temp_directory_path() / name;
    std::error_code ignored;
    fs::remove_all(user_dir, ignored);
    fs::create_directories(user_dir);
    return user_dir;
}

std::vector<std::string> headless_environment(const fs::path& user_dir, const std::string& seed) {
    return {"BRIMWOLD_USER_DIR=" + user_dir.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
            "BRIMWOLD_TEST_SEED=" + seed};
}

// One scripted round, headless: whole-process wall time against the game time it played, then
// one more run traced for its peak memory.
void scripted_round(benchmark::State& state, const std::string& scenario, const std::string& seed) {
    const std::vector<std::string> argv{bench::game_executable(), "--headless", "--scenario=" + scenario,
                                        "--quit-after=600"};
    double total_virtual = 0.0;
    double total_wall = 0.0;
    for (auto _ : state) {
        const fs::path user_dir = fresh_user_dir("brimwold_scenario_bench");
        const bench::ChildRun run = bench::time_child(argv, headless_environment(user_dir, seed));
        const double played = virtual_seconds(user_dir);
        if (!run.started || run.exit_code != 0 || played < 0.0) {
            state.SkipWithError("the scenario did not finish its round");
            return;
        }
        state.SetIterationTime(run.wall_seconds);
        total_wall += run.wall_seconds;
        total_virtual += played;
    }
    const fs::path user_dir = fresh_user_dir("brimwold_scenario_bench");
    const bench::ChildRun traced = bench::run_child(argv, headless_environment(user_dir, seed));
    if (traced.exit_code != 0) {
        state.SkipWithError("the traced scenario run failed");
        return;
    }
    state.counters["virtual_s"] = benchmark::Counter(total_virtual, benchmark::Counter::kAvgIterations);
    bench::check_budget(state, HEADLESS_PEAK, traced.peak_mb);
    bench::check_budget(state, ROUND_SPEEDUP, total_wall > 0.0 ? total_virtual / total_wall : 0.0);
}

void BM_FourBallScenarioProcess(benchmark::State& state) {
    scripted_round(state, "four_ball_round", "7");
}
BENCHMARK(BM_FourBallScenarioProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeadlessDemoProcess(benchmark::State& state) {
    scripted_round(state, "demo", "2026");
}
BENCHMARK(BM_HeadlessDemoProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A headless run that quits after the home screen's first frame, beside its peer: the same
// executable asked for its version, which is the process start and dynamic loading alone.
void BM_HeadlessStartupProcess(benchmark::State& state) {
    const fs::path user_dir = fresh_user_dir("brimwold_startup_process_bench");
    const std::vector<std::string> env = headless_environment(user_dir, "1");
    double startup = 0.0;
    double peer = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const bench::ChildRun version = bench::time_child({bench::game_executable(), "--version"}, env);
        const bench::ChildRun run =
            bench::time_child({bench::game_executable(), "--headless", "--quit-after=0"}, env);
        if (run.exit_code != 0 || version.exit_code != 0) {
            state.SkipWithError("the headless start-up run failed");
            return;
        }
        state.SetIterationTime(run.wall_seconds);
        startup += run.wall_seconds;
        peer += version.wall_seconds;
        ++runs;
    }
    const bench::ChildRun traced =
        bench::run_child({bench::game_executable(), "--headless", "--quit-after=0"}, env);
    bench::check_budget(state, HEADLESS_PEAK, traced.peak_mb);
    state.counters["version_ms"] = peer / runs * 1000.0;
    state.counters["x_version"] = peer > 0.0 ? startup / peer : 0.0;
    bench::check_budget(state, STARTUP_MS, startup / runs * 1000.0);
}
BENCHMARK(BM_HeadlessStartupProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The demo round drawn through SDL's offscreen driver, as `make run` does without a display, for
// the argument's seconds (the 16 s it plays, or the first seconds for CI's shorter check) with a
// screenshot a second before the end: its peak memory, read in the child. llvmpipe's threads
// follow the core count, so they are held to one figure.
// As the window's peak: within the limit on a warm driver shader cache, the standing where a
// cold one (every program compiled afresh) leaves it, about 131.5 MB.
constexpr bench::Budget RENDERED_PEAK{"peak_mb", 128.0, bench::Bound::AT_MOST, bench::Depends::NOTHING,
                                      133.0};

void BM_OffscreenDemoPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path user_dir = fresh_user_dir("brimwold_offscreen_bench");
        const std::string shot = (user_dir / "shot.png").string();
        const std::string seconds = std::to_string(state.range(0));
        const std::string shot_at = std::to_string(state.range(0) - 1);
        std::vector<std::string> env = headless_environment(user_dir, "2026");
        env[1] = "SDL_VIDEODRIVER=offscreen";
        env.push_back("LP_NUM_THREADS=4");
        const bench::ChildRun run =
            bench::run_child({bench::game_executable(), "--headless", "--scenario=demo",
                              "--quit-after=" + seconds, "--screenshot=" + shot + "@" + shot_at},
                             env);
        if (run.exit_code != 0 || !fs::exists(shot)) {
            state.SkipWithError("the offscreen demo did not finish (no offscreen renderer here?)");
            return;
        }
        bench::check_budget(state, RENDERED_PEAK, run.peak_mb);
    }
}
BENCHMARK(BM_OffscreenDemoPeakMemory)->Arg(17)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
