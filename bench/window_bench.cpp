// The game in a real window: its first home frame and the moment Start can be pressed, each as a
// whole process from its start, beside a bare SDL GL window opened in the same run, and its
// memory on the home screen and in a round, read in the child. Without a display an Xvfb server
// of our own is started for the run and stopped after it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_budget.h"
#include "bench/child_probe.h"
#include "engine/core/joined_text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the game and the bare window write once their first frame is presented.
constexpr const char* FIRST_FRAME_LINE = "first-frame";

constexpr bench::Budget FIRST_FRAME_RATIO{"x_bare_window", 1.5};
constexpr bench::Budget START_USABLE_S{"start_usable_s", 0.3};
// A cold driver shader cache compiles every program of the round and peaks a few MB higher than a
// warm one: the limit holds for both.
constexpr bench::Budget WINDOW_PEAK{"peak_mb", 128.0, bench::Bound::AT_MOST, bench::Depends::NOTHING};

// A display for the whole benchmark process: the one we were given, or an Xvfb of our own.
class Display {
public:
    static Display& instance() {
        static Display display;
        return display;
    }
    bool ready() const { return !_name.empty(); }
    const std::string& name() const { return _name; }

    ~Display() {
        if (_server > 0) {
            ::kill(_server, SIGTERM);
            ::waitpid(_server, nullptr, 0);
        }
    }

private:
    Display() {
        if (const char* given = std::getenv("DISPLAY"); given != nullptr && *given != '\0') {
            _name = given;
            return;
        }
        for (int number = 90 + static_cast<int>(::getpid() % 50); number < 200 && _name.empty();
             number += 7) {
            const std::string socket = eng::joined_text({"/tmp/.X11-unix/X", std::to_string(number)});
            if (fs::exists(socket) ||
                fs::exists(eng::joined_text({"/tmp/.X", std::to_string(number), "-lock"}))) {
                continue;
            }
            std::vector<std::string> args{"Xvfb",        eng::joined_text({":", std::to_string(number)}),
                                          "-screen",     "0",
                                          "720x1280x24", "-nolisten",
                                          "tcp"};
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            pid_t server = 0;
            const int spawned = posix_spawnp(&server, "Xvfb", &quiet, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&quiet);
            if (spawned != 0) {
                return;
            }
            for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!fs::exists(socket)) {
                ::kill(server, SIGTERM);
                ::waitpid(server, nullptr, 0);
                continue;
            }
            _server = server;
            _name = eng::joined_text({":", std::to_string(number)});
        }
    }

    std::string _name;
    pid_t _server = 0;
};

std::string bare_window() {
    return std::string(BRIMWOLD_TEST_CONTENT_DIR) + "/../brimwold_bare_window";
}

// A player who has seen the tutorial; `warm` also runs the game once so the one-off effects
// warm-up of a first start is behind it, as on any later start.
fs::path player_folder(const std::string& name, bool warm, const std::vector<std::string>& env) {
    const fs::path user_dir = fs::temp_directory_path() / name;
    std::error_code ignored;
    fs::remove_all(user_dir, ignored);
    fs::create_directories(user_dir);
    std::ofstream(user_dir / "settings.cfg") << "[preferences]\nhas_seen_intro_tutorial = true\n";
    if (warm) {
        std::vector<std::string> first = env;
        first.push_back("BRIMWOLD_USER_DIR=" + user_dir.string());
        bench::time_child({bench::game_executable(), "--player-path=start_usable"}, first);
    }
    return user_dir;
}

// Without a session bus address, SDL's video start asks D-Bus to launch one through the X
// display, and that launch can block its read for good: a bus that is plainly absent fails at
// once, and SDL goes on without it.
std::vector<std::string> window_environment() {
    return {"DISPLAY=" + Display::instance().name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
            "BRIMWOLD_TEST_SEED=8", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
}

bool display_or_skip(benchmark::State& state) {
    if (!Display::instance().ready()) {
        state.SkipWithError("no display and no Xvfb to start one");
        return false;
    }
    return true;
}

// The game's first home frame on a second start, as a multiple of a bare window's first frame:
// each timed from its spawn until it says its first frame is presented, so that neither one's
// exit (the game's joins its audio thread) counts as part of its start. The two start one after
// the other in each round, and the figure is the median of the rounds' own ratios: a shared
// machine that slows down or speeds up between rounds moves both starts of a round alike, where
// it moves the median of either start on its own.
void BM_StartupToFirstHomeFrame(benchmark::State& state) {
    if (!display_or_skip(state)) {
        return;
    }
    std::vector<std::string> env = window_environment();
    const fs::path user_dir = player_folder("brimwold_window_bench_frame", true, env);
    env.push_back("BRIMWOLD_USER_DIR=" + user_dir.string());
    std::vector<double> game;
    std::vector<double> bare;
    std::vector<double> ratios;
    for (auto _ : state) {
        const bench::ChildRun floor = bench::time_child_to_line({bare_window()}, env, FIRST_FRAME_LINE);
        const bench::ChildRun run = bench::time_child_to_line(
            {bench::game_executable(), "--quit-after=0", "--report-first-frame"}, env, FIRST_FRAME_LINE);
        if (floor.exit_code != 0 || run.exit_code != 0 || floor.line_seconds <= 0.0 ||
            run.line_seconds <= 0.0) {
            state.SkipWithError("the game or the bare window could not open a window");
            return;
        }
        state.SetIterationTime(run.line_seconds);
        game.push_back(run.line_seconds);
        bare.push_back(floor.line_seconds);
        ratios.push_back(run.line_seconds / floor.line_seconds);
    }
    // Medians: one slow start on a busy machine says nothing about either.
    const auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["first_frame_ms"] = median(game) * 1000.0;
    state.counters["bare_window_ms"] = median(bare) * 1000.0;
    bench::check_budget(state, FIRST_FRAME_RATIO, median(ratios));
}
BENCHMARK(BM_StartupToFirstHomeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// From the process's start until Start shows on the home screen. A second start is the budget;
// a first start, with its one-off effects warm-up, is reported beside it (argument 1).
void BM_WindowStartUsable(benchmark::State& state) {
    if (!display_or_skip(state)) {
        return;
    }
    const bool first_start = state.range(0) != 0;
    std::vector<double> usable;
    double bare = 0.0;
    for (auto _ : state) {
        std::vector<std::string> env = window_environment();
        const fs::path user_dir = player_folder("brimwold_window_bench_start", !first_start, env);
        env.push_back("BRIMWOLD_USER_DIR=" + user_dir.string());
        bare += bench::time_child({bare_window()}, env).wall_seconds;
        const bench::ChildRun run =
            bench::time_child({bench::game_executable(), "--player-path=start_usable"}, env);
        if (run.exit_code != 0) {
            state.SkipWithError("Start never showed");
            return;
        }
        state.SetIterationTime(run.wall_seconds);
        usable.push_back(run.wall_seconds);
    }
    std::sort(usable.begin(), usable.end());
    const double median = usable[usable.size() / 2];
    state.counters["x_bare_window"] = median / (bare / static_cast<double>(state.iterations()));
    if (first_start) {
        state.counters["first_start_usable_s"] = median;
    } else {
        bench::check_budget(state, START_USABLE_S, median);
    }
}
BENCHMARK(BM_WindowStartUsable)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Peak memory in a window: the home screen for a few seconds (argument 0), and a scripted round
// (argument 1), read in the child as it exits.
void BM_WindowPeakMemory(benchmark::State& state) {
    if (!display_or_skip(state)) {
        return;
    }
    const bool round = state.range(0) != 0;
    for (auto _ : state) {
        std::vector<std::string> env = window_environment();
        const fs::path user_dir = player_folder("brimwold_window_bench_memory", true, env);
        env.push_back("BRIMWOLD_USER_DIR=" + user_dir.string());
        env.push_back("LP_NUM_THREADS=4");
        const std::vector<std::string> argv =
            round ? std::vector<std::string>{bench::game_executable(), "--scenario=four_ball_round",
                                             "--quit-after=30"}
                  : std::vector<std::string>{bench::game_executable(), "--quit-after=3"};
        const bench::ChildRun run = bench::run_child(argv, env);
        if (run.exit_code != 0) {
            state.SkipWithError("the windowed run failed");
            return;
        }
        bench::check_budget(state, WINDOW_PEAK, run.peak_mb);
    }
}
BENCHMARK(BM_WindowPeakMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
