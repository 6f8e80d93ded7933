/*
 * Plays whole runs of the game without a player and tallies how they end and how their rounds
 * scored. The runs are either split over child processes, whose report lines are merged here, or
 * played one after another by the node in this process. In the node, each frame makes at most one
 * step that fits the current flow state; a finished run is filed and the next game load is queued
 * at once. Frames without a step add up to idle time, and too much of it ends the run as a hang.
 */
#include "game/flow/balance_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/deferred_calls.h"
#include "engine/core/dictionary.h"
#include "engine/core/log.h"
#include "engine/platform/child_process.h"
#include "engine/scene/stage.h"
#include "game/board/aim/board_aim.h"
#include "game/board/board_scene.h"
#include "game/flow/balance_tutorial_player.h"
#include "game/flow/game.h"
#include "game/flow/game_flow_controller.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/flow/intro_tutorial_director.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/scene_controller.h"
#include "game/flow/test_scenario.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/shop_session.h"

namespace game {

namespace {

constexpr const char* REPORTER = "BalanceRun";
using FlowState = GameState::FlowState;

// Accepts the text only when all of it is the number: "12x" stops before the end and fails, and so
// do an empty text and a value too large for T.
template <class T>
bool parse_number(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Gives nothing unless the run count argument is present. A bad value does not stop the loop:
// options may still be returned, so the caller has to look at `error` before using them. With
// several bad values the last message stays.
std::optional<BalanceRun::Options> BalanceRun::parse(const std::vector<std::string>& args,
                                                     std::string& error) {
    Options options;
    bool requested = false;
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    options.jobs = std::max<int64_t>(1, static_cast<int64_t>(std::thread::hardware_concurrency()));
    for (const std::string& arg : args) {
        const std::string_view a(arg);
        // Gives the text after the prefix, or nothing when the prefix does not match. A bare
        // prefix gives an empty text, which still counts as a match and is then refused by
        // parse_number.
        auto value_of = [&](const char* prefix) -> std::optional<std::string_view> {
            const std::string_view p(prefix);
            return a.substr(0, p.size()) == p ? std::optional(a.substr(p.size())) : std::nullopt;
        };
        if (auto v = value_of(ARG_PREFIX)) {
            requested = true;
            if (!parse_number(*v, options.runs) || options.runs < 1 || options.runs > MAX_RUNS) {
                error = "bad value for --balance (want 1 to " + std::to_string(MAX_RUNS) + " runs): " + arg;
            }
        } else if (auto s = value_of(SEED_ARG_PREFIX)) {
            if (!parse_number(*s, options.first_seed)) {
                error = "bad value for --balance-seed (want a seed): " + arg;
            }
        } else if (auto l = value_of(LEVELS_ARG_PREFIX)) {
            if (!parse_number(*l, options.levels) || options.levels < 1 || options.levels > MAX_LEVELS) {
                error = "bad value for --balance-levels (want 1 to " + std::to_string(MAX_LEVELS) +
                        " levels): " + arg;
            }
        } else if (auto j = value_of(JOBS_ARG_PREFIX)) {
            if (!parse_number(*j, options.jobs) || options.jobs < 1 || options.jobs > MAX_JOBS) {
                error = "bad value for --balance-jobs (want 1 to " + std::to_string(MAX_JOBS) +
                        " processes): " + arg;
            }
        } else if (a == WORKER_ARG) {
            options.worker = true;
        } else if (a == FRESH_INSTALL_ARG) {
            options.fresh_install = true;
        }
    }
    if (!requested) {
        return std::nullopt;
    }
    // A worker is already one share of a larger batch, so its job count is 1 whatever the machine
    // or the arguments say.
    if (options.worker) {
        options.jobs = 1;
    }
    // No more processes than runs, so that each worker gets at least one: 3 runs with 8 jobs use
    // 3.
    options.jobs = std::min(options.jobs, options.runs);
    return options;
}

// Starts all workers before reading from the first, so they play at the same time, then merges
// their runs into one tally. The result is EXIT_TROUBLE when a worker could not be started, a run
// hung or a worker crashed, else 0.
int BalanceRun::fan_out(const Options& options, const std::string& executable,
                        const std::vector<std::string>& args) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> shared{executable};
    for (const std::string& arg : args) {
        const std::string_view a(arg);
        // Count, seed and jobs are left out because each worker gets its own share of them below;
        // other arguments, such as the level cap, pass through unchanged.
        if (a.rfind(ARG_PREFIX, 0) != 0 && a.rfind(SEED_ARG_PREFIX, 0) != 0 &&
            a.rfind(JOBS_ARG_PREFIX, 0) != 0) {
            shared.push_back(arg);
        }
    }
    if (std::find(shared.begin(), shared.end(), "--headless") == shared.end()) {
        shared.push_back("--headless");
    }
    struct Worker {
        eng::ChildProcess process;
        int64_t runs = 0;
        uint64_t first_seed = 0;
    };
    std::vector<Worker> workers;
    uint64_t seed = options.first_seed;
    for (int64_t job = 0; job < options.jobs; ++job) {
        // The first workers take one run more when the runs do not share out evenly.
        const int64_t runs = options.runs / options.jobs + (job < options.runs % options.jobs ? 1 : 0);
        std::vector<std::string> argv = shared;
        argv.push_back(std::string(ARG_PREFIX) + std::to_string(runs));
        argv.push_back(std::string(SEED_ARG_PREFIX) + std::to_string(seed));
        argv.push_back(WORKER_ARG);
        std::optional<eng::ChildProcess> process = eng::ChildProcess::spawn(argv);
        if (!process) {
            return EXIT_TROUBLE;
        }
        workers.push_back(Worker{std::move(*process), runs, seed});
        // The seed ranges follow on without gap or overlap: 10 runs from seed 1 on 4 jobs make
        // shares of 3, 3, 2 and 2, starting at seeds 1, 4, 7 and 9.
        seed += static_cast<uint64_t>(runs);
    }
    BalanceTally tally;
    for (Worker& worker : workers) {
        // Read to the end before waiting, since a child blocked on a full output pipe would not
        // exit.
        const std::string output = worker.process.read_all();
        const int code = worker.process.wait();
        int64_t reported = 0;
        size_t start = 0;
        while (start < output.size()) {
            size_t end = output.find('\n', start);
            end = end == std::string::npos ? output.size() : end;
            const std::string line = output.substr(start, end - start);
            start = end + 1;
            // The game prints other lines to the same output; only the prefixed ones are reports.
            if (line.rfind(LINE_PREFIX, 0) != 0) {
                continue;
            }
            if (std::optional<BalanceTally::Run> run =
                    BalanceTally::from_line(line.substr(std::string_view(LINE_PREFIX).size()))) {
                tally.add(std::move(*run));
                ++reported;
            }
        }
        // EXIT_TROUBLE alone is no crash: a worker returns it after a hang, which its report line
        // has already brought into the tally. Too few report lines count as a crash even with exit
        // code 0.
        if (reported < worker.runs || (code != 0 && code != EXIT_TROUBLE)) {
            tally.add_crash("worker for seeds " + std::to_string(worker.first_seed) + ".." +
                            std::to_string(worker.first_seed + static_cast<uint64_t>(worker.runs) - 1) +
                            " exit " + std::to_string(code) + " after " + std::to_string(reported) + " runs");
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string text = tally.summary();
    char line[160];
    std::snprintf(line, sizeof(line), "  %lld workers, %.1f s wall time\n",
                  static_cast<long long>(options.jobs), wall);
    text += line;
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return tally.hang_count() > 0 || !tally.crashes().empty() ? EXIT_TROUBLE : 0;
}

BalanceRun::BalanceRun(Options options) : eng::Node(NODE_NAME), _options(options) {
    // The player keeps playing while a screen pauses the stage.
    set_pause_behavior(eng::PauseBehavior::ALWAYS);
}

void BalanceRun::on_ready() {
    start_run();
}

// Moves to the next run, or prints the summary and calls the quit handler after the last one. A
// worker prints no summary, because its parent makes one from the report lines. The per-run fields
// are reset here, before the new game is loaded.
void BalanceRun::start_run() {
    ++_index;
    if (_index >= _options.runs) {
        if (!_options.worker) {
            std::fputs(_tally.summary().c_str(), stdout);
            std::fflush(stdout);
        }
        const int code = _tally.hang_count() > 0 ? EXIT_TROUBLE : 0;
        if (_quit_handler) {
            _quit_handler(code);
        }
        return;
    }
    const uint64_t seed = _options.first_seed + static_cast<uint64_t>(_index);
    // The same seed as BRIMWOLD_TEST_SEED would give, so a reported run replays in the game.
    ::setenv("BRIMWOLD_TEST_SEED", std::to_string(seed).c_str(), 1);
    _run = BalanceTally::Run{};
    _run.seed = seed;
    // The aim draws from its own generator, fixed by the run's seed but not seeded with the same
    // number.
    _aim.seed(seed ^ 0x9e3779b97f4a7c15ULL);
    _run_started_usec = eng::Clock::monotonic_usec();
    _idle_seconds = 0.0;
    _state = nullptr;
    _round_open = false;
    _retrying = false;
    _shop_step = 0;
    _switching = true;
    if (TestScenario* scenario = TestScenario::instance()) {
        // A scripted run: no autosave, best score or discoveries, and no one to tap. A fresh
        // install gets its balls from the tutorial, not from a starting roll.
        scenario->set_script("balance", eng::Dictionary{{"run_state", eng::Dictionary{}},
                                                        {"starting_roll", !_options.fresh_install},
                                                        {"intro_tutorial", _options.fresh_install},
                                                        {"auto_fire", false}});
    }
    // Switched once the frame is over, so the screen of the last run is not freed under itself.
    eng::DeferredCalls::push([] {
        if (SceneController* controller = SceneController::instance()) {
            controller->load_game();
        }
    });
}

void BalanceRun::finish_run(BalanceTally::End end) {
    _run.end = end;
    // Whole microseconds apart, so a replayed run reports the very same number.
    _run.virtual_seconds = static_cast<double>(eng::Clock::monotonic_usec() - _run_started_usec) / 1e6;
    if (_options.worker) {
        const std::string line = std::string(LINE_PREFIX) + BalanceTally::to_line(_run) + "\n";
        std::fputs(line.c_str(), stdout);
        // Flushed after each run, so the parent still receives the finished runs if this process
        // dies later.
        std::fflush(stdout);
    }
    if (end == BalanceTally::End::HANG) {
        eng::Log::error(REPORTER, "seed " + std::to_string(_run.seed) + ": nothing to do for " +
                                      std::to_string(static_cast<int>(HANG_SECONDS)) + " s; run abandoned");
    }
    // Filed before start_run, which overwrites _run.
    _tally.add(_run);
    start_run();
}

void BalanceRun::update(double delta) {
    if (_index < 0 || _index >= _options.runs) {
        return;
    }
    eng::Stage* stage = get_stage();
    auto* game = stage != nullptr ? dynamic_cast<Game*>(stage->get_current_scene()) : nullptr;
    // The game's own context: the flow controller is only given it once a tutorial is over.
    GameState* state = game != nullptr && game->context ? game->context->state.get() : nullptr;
    if (_switching && state != nullptr && state != _state) {
        _switching = false;
        _state = state;
    }
    // Without a game state, or while the switch is still going on, nothing is played and the time
    // counts as idle. A load that never brings up a game therefore also ends as a hang.
    const bool acted = !_switching && state != nullptr && state == _state && play(*state);
    _idle_seconds = acted ? 0.0 : _idle_seconds + delta;
    if (_idle_seconds >= HANG_SECONDS) {
        finish_run(BalanceTally::End::HANG);
    }
}

// Makes at most one move for the current flow state. The result tells update whether something was
// done; false lets the idle time grow.
bool BalanceRun::play(GameState& state) {
    auto* game = dynamic_cast<Game*>(get_stage()->get_current_scene());
    GameEventBus* bus = game != nullptr && game->context ? game->context->bus.get() : nullptr;
    if (bus == nullptr) {
        return false;
    }
    // While the tutorial is in charge the flow state is not looked at, so its shots do not open a
    // round.
    if (bool acted = false; play_tutorial(&acted)) {
        return acted;
    }
    switch (state.flow_state()) {
        case FlowState::BOARD_READY:
        case FlowState::BOARD_SHOT_READY:
        case FlowState::RESOLVING:
            _round_open = true;
            return play_board(state);
        case FlowState::CLEARING:
            // record_round closes the round, so the further frames of CLEARING do not record it
            // again.
            if (_round_open) {
                record_round(state, true);
                return true;
            }
            return false;
        case FlowState::FAILED:
            if (!_round_open && _retrying) {
                return false;  // the retry asked for has not started its round yet
            }
            // Recorded before _retrying is set below, because record_round reads and clears that
            // flag; the other way round, the first failed attempt would be marked as a retry.
            if (_round_open) {
                record_round(state, false);
            }
            if (state.can_retry_current_round()) {
                _retrying = true;
                bus->round_retry_requested.emit();
            } else {
                finish_run(BalanceTally::End::FAILED);
            }
            return true;
        case FlowState::REWARD:
            // With a cap of 3, rewards at level 3 are still taken, and the run ends at the first
            // reward seen with a current_level above 3.
            if (state.run_state->current_level > _options.levels) {
                finish_run(BalanceTally::End::CAP);
                return true;
            }
            _shop_step = 0;
            if (state.reward_roll_results.empty()) {
                bus->reward_skipped.emit();
            } else {
                bus->reward_picked.emit(0);
            }
            return true;
        // _shop_step is 0 while buying, 1 after a refused purchase and 2 once the next round has
        // been asked for. One offer is bought per call, and the search starts afresh each time
        // because cash and sold offers have changed. At step 2 the calls only wait.
        case FlowState::SHOP: {
            if (_shop_step == 2 || !state.shop_session) {
                return false;
            }
            // The cheapest offer it can afford, again and again while the cash lasts.
            ShopSession& shop = *state.shop_session;
            int64_t cheapest = -1;
            for (int64_t i = 0; i < static_cast<int64_t>(shop.offer_items.size()); ++i) {
                if (shop.is_offer_sold(i) || !shop.can_buy_offer(i)) {
                    continue;
                }
                // Strictly cheaper, so the first of equal offers wins: costs 5, 3, 3 choose index
                // 1.
                if (cheapest < 0 || shop.get_offer_cost(i) < shop.get_offer_cost(cheapest)) {
                    cheapest = i;
                }
            }
            if (cheapest >= 0 && _shop_step == 0) {
                bus->shop_offer_buy_requested.emit(cheapest);
                if (!shop.is_offer_sold(cheapest)) {
                    _shop_step = 1;  // refused: go on rather than ask again
                }
                return true;
            }
            // The next round's screen is made over the next frames; asked for once.
            _shop_step = 2;
            bus->shop_next_requested.emit();
            return true;
        }
        default:
            return false;
    }
}

bool BalanceRun::play_board(GameState& /*state*/) {
    Game* game = dynamic_cast<Game*>(get_stage()->get_current_scene());
    MainSceneRouter* router =
        game != nullptr && game->flow_controller() != nullptr ? game->flow_controller()->router() : nullptr;
    auto* board = router != nullptr ? dynamic_cast<BoardScene*>(router->get_current_board()) : nullptr;
    if (board == nullptr) {
        return false;
    }
    // A board that takes no ball yet counts as idle time, so HANG_SECONDS has to outlast the
    // longest wait between two drops.
    if (!board->can_player_drop()) {
        return false;
    }
    // Drawn only when a ball is really launched. A draw on waiting frames would tie the angles to
    // the frame count, and a seed would no longer replay the same shots.
    board->set_aim_angle(_aim.randf_range(-AIM_SPREAD, AIM_SPREAD) * BoardAim::MAX_ANGLE);
    board->launch_aimed_ball();
    return true;
}

// The return value says whether the tutorial is in charge, and `acted` whether it made a step in
// this call. A director about to be freed counts as gone, so normal play can go on.
bool BalanceRun::play_tutorial(bool* acted) {
    *acted = false;
    auto* game = dynamic_cast<Game*>(get_stage()->get_current_scene());
    auto* director = game != nullptr
                         ? game->get_node_as<IntroTutorialDirector>(IntroTutorialDirector::NODE_NAME)
                         : nullptr;
    if (director == nullptr || director->is_pending_free()) {
        return false;
    }
    // Between the drop and the bag edit the director waits for the practice ball without a
    // controller: nothing to do then, and nothing of the round to record either.
    IntroTutorialController* controller = director->controller();
    BoardScene* board = director->board_scene();
    if (controller != nullptr && !controller->is_pending_free() && board != nullptr && game->context) {
        *acted = BalanceTutorialPlayer::play_step(*controller, *board, *game->context, _aim);
    }
    return true;
}

// Copies the score and the target while the state still holds this round's values, and closes the
// round. The retry mark is used up here, so it belongs to one round only.
void BalanceRun::record_round(GameState& state, bool cleared) {
    _round_open = false;
    const RunState& run = *state.run_state;
    BalanceTally::Round round;
    round.level = run.current_level;
    round.round = run.level_round;
    round.score = run.score;
    round.target = state.target_score;
    round.cleared = cleared;
    round.retry = _retrying;
    _retrying = false;
    _run.rounds.push_back(round);
}

}  // namespace game
