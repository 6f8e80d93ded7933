#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "game/flow/balance_tally.h"

namespace game {

class GameState;

/// The balance run: "--balance=RUNS" plays that many seeded runs headless with a simple automatic
/// player, one after another in this one process, and prints what `BalanceTally` makes of them.
/// Run i is seeded with "--balance-seed=" (default 1) plus i, exactly as a run started with
/// BRIMWOLD_TEST_SEED set to that number, so any run it reports can be replayed in the game.
///
/// With "--balance-fresh-install" every run is a new player's first: the first-run tutorial's
/// practice shot and its bag edit (played by `BalanceTutorialPlayer`), then the real run from its
/// first round; the practice shot is no round of the tally.
///
/// The player takes the starting roll, aims every shot at an angle drawn from the run's seed and
/// drops the balls one by one, retries a failed round once, takes the first reward and buys the
/// cheapest offer it can afford, as long as it can afford one, before going on. A run ends when a round fails
/// for good, when it passes "--balance-levels=" levels (default 2), or after HANG_SECONDS of game time in
/// which the player found nothing to do (a hang, reported as such).
///
/// With "--balance-jobs=N" above 1 (default: every core) the runs are shared out to N worker
/// processes of this executable (`fan_out`, before the App starts); each worker prints one line
/// per run, which the parent adds up. The exit code is 0 unless a run hung or a worker crashed.
///
/// One per process, a node named "BalanceRun" at the root made by app start-up. It drives the
/// game through the run's own bus requests, like the screens' buttons do. Main thread only.
class BalanceRun : public eng::Node {
public:
    static constexpr const char* NODE_NAME = "BalanceRun";
    static constexpr const char* ARG_PREFIX = "--balance=";
    static constexpr const char* SEED_ARG_PREFIX = "--balance-seed=";
    static constexpr const char* LEVELS_ARG_PREFIX = "--balance-levels=";
    static constexpr const char* JOBS_ARG_PREFIX = "--balance-jobs=";
    static constexpr const char* FRESH_INSTALL_ARG = "--balance-fresh-install";
    /// Set on the workers of a fan-out: one line per run instead of the summary.
    static constexpr const char* WORKER_ARG = "--balance-worker";
    /// What a worker's run lines start with.
    static constexpr const char* LINE_PREFIX = "balance_run ";
    static constexpr int64_t DEFAULT_LEVELS = 2;
    /// Bounds of the switches: a hundred times what `make balance` plays, more levels than any
    /// run survives, and more worker processes than any machine here has cores. A number past
    /// them is a typo that would run for days or start processes without end, and is refused.
    static constexpr int64_t MAX_RUNS = 100000;
    static constexpr int64_t MAX_LEVELS = 1000;
    static constexpr int64_t MAX_JOBS = 256;
    /// Game seconds without any step of the player's before a run counts as hung.
    static constexpr double HANG_SECONDS = 300.0;
    /// Aims are drawn within this share of the widest launch angle either side.
    static constexpr double AIM_SPREAD = 0.7;
    static constexpr int EXIT_TROUBLE = 1;
    static constexpr int EXIT_BAD_SWITCH = 2;

    struct Options {
        int64_t runs = 0;
        uint64_t first_seed = 1;
        int64_t levels = DEFAULT_LEVELS;
        int64_t jobs = 1;
        bool worker = false;
        bool fresh_install = false;
    };

    /// nullopt without "--balance="; `error` says what is malformed when a switch does not parse.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    /// Shares the runs out to `options.jobs` workers started from `executable` with `args` (the
    /// game's own switches) and prints the summary. The process exit code.
    static int fan_out(const Options& options, const std::string& executable,
                       const std::vector<std::string>& args);

    explicit BalanceRun(Options options);

    /// Called to quit the application with an exit code when the last run is over.
    void set_quit_handler(std::function<void(int)> handler) { _quit_handler = std::move(handler); }
    const BalanceTally& tally() const { return _tally; }

protected:
    void on_ready() override;
    void update(double delta) override;

private:
    void start_run();
    void finish_run(BalanceTally::End end);
    /// One step of the automatic player on the live game; true when it did something.
    bool play(GameState& state);
    bool play_board(GameState& state);
    /// While the first-run tutorial runs: its step, or a wait. False when no tutorial runs.
    bool play_tutorial(bool* acted);
    void record_round(GameState& state, bool cleared);

    Options _options;
    BalanceTally _tally;
    BalanceTally::Run _run;
    eng::Rng _aim{1};
    int64_t _index = -1;
    int64_t _run_started_usec = 0;
    double _idle_seconds = 0.0;
    const GameState* _state = nullptr;
    bool _round_open = false;
    bool _retrying = false;
    /// In the shop: 0 buys, 1 goes on to the next round, 2 waits for it.
    int _shop_step = 0;
    bool _switching = false;
    std::function<void(int)> _quit_handler;
};

}  // namespace game
