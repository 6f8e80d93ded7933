#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/scene/node.h"
#include "game/run/test_scenario_interface.h"

namespace game {

class GameState;
class RunState;

/// The scripted test scenario service: given "--scenario=<name>" it reads
/// content/tests/scenarios/<name>.json, switches the test logger on, logs "scenario_boot" and
/// starts a new game at the end of the frame. While a scenario is active the run model asks it
/// for the run's starting state and its populated items, the play screen asks whether to drop
/// the balls by itself and whether to quit after the round, and autosaves, the best score, the
/// tutorial and recorded discoveries stay off.
///
/// One per process, a node named "TestScenario" at the root of the scene tree made before the
/// first screen (app start-up owns it through the tree). It installs itself as the run model's
/// TestScenarioInterface for as long as it lives. Main thread only.
///
/// The script's keys: "run_state" {"seed", "level", "round", "wallet_cash", "balls_per_run",
/// "luck", "skip_default_pegs"}; "populate" {"balls": [ids], "relics": [ids], "pegs":
/// [{"catalog_id", "position"}]}; "starting_roll" (default false: the run takes its seeded
/// starting roll, as a player who confirms it at once); "auto_fire" (default true);
/// "quit_after_round" (default false); "intro_tutorial" (default false: the run plays the
/// first-run tutorial as on a fresh install, whatever the settings file says).
class TestScenario : public eng::Node, public TestScenarioInterface {
public:
    static constexpr const char* NODE_NAME = "TestScenario";
    static constexpr const char* SCENARIOS_DIR = "tests/scenarios";
    static constexpr const char* SCRIPT_SUFFIX = ".json";
    static constexpr const char* ARG_PREFIX = "--scenario=";
    /// How long after the round's end the application quits when the script asks for it.
    static constexpr double QUIT_DELAY_SECONDS = 0.5;
    /// Exit code of a scenario run that cannot play its round (a scene that cannot be built, a
    /// round with no ball) or a headless run whose scenario cannot be loaded.
    static constexpr int EXIT_SCENARIO_BROKEN = 3;
    /// Scripts are a few hundred bytes; a larger file is not one.
    static constexpr uint64_t MAX_SCRIPT_BYTES = 1024 * 1024;

    /// `args`: the game's command-line arguments, read when the node becomes ready.
    explicit TestScenario(std::vector<std::string> args = {});
    ~TestScenario() override;

    /// The live service, or null.
    static TestScenario* instance();

    /// Called to quit the application with an exit code (app start-up gives the OS quit).
    void set_quit_handler(std::function<void(int)> handler) { _quit_handler = std::move(handler); }
    /// Called at the end of the boot frame to start a new game (the scene controller's
    /// `load_game`); without one the scenario loads but no game starts by itself.
    void set_boot_handler(std::function<void()> handler) { _boot_handler = std::move(handler); }

    bool has_active_scenario() const override { return _script.has_value(); }
    /// True when a scenario was asked for and could not be loaded (the error is logged): a headless
    /// run then has nothing to play and must end.
    bool has_failed_scenario() const { return _load_failed; }
    const std::string& get_scenario_name() const { return _name; }
    /// Keeps the name and a copy of the options and loads the script. False, with "scenario not
    /// found: <name> (<cause>)", when it cannot be loaded (a name that is not plain, a file that is
    /// missing, not regular, outside the content folder, not a JSON object), and with "scenario
    /// <name> cannot go on: the catalogue has no item <ids>" when its "populate" names a ball,
    /// relic or peg the catalogue lacks (or has as another kind); otherwise the logger
    /// is switched on and "scenario_boot" logged with the name and the options. Starts no game.
    bool set_scenario(const std::string& scenario_name, const eng::Dictionary& options = {});
    /// A script given as data rather than a file (the balance run's), read like a file's; the
    /// test logger is left as it is and no game starts by itself.
    void set_script(const std::string& scenario_name, const eng::Dictionary& script);

    /// The script's run state; null without a scenario, or (with the error "scenario <name>
    /// missing build_run_state()") when the script has no "run_state".
    std::unique_ptr<RunState> build_test_run_state() override;
    /// Adds the script's "populate" items to the run and logs "scenario_populated"; nothing
    /// without a scenario or without "populate".
    void populate_test_state(GameState& game_state) override;
    /// False without a scenario; else the script's "auto_fire", true when absent.
    bool is_auto_fire_enabled() const;
    /// False without a scenario; else the script's "quit_after_round", false when absent.
    bool should_quit_after_round() const;
    /// False without a scenario; else the script's "intro_tutorial", false when absent.
    bool plays_intro_tutorial() const;

    /// For the play screen at each round's end: when the scenario asks to quit after the round,
    /// waits QUIT_DELAY_SECONDS, logs "scenario_done" and quits with 0. Nothing otherwise.
    void on_round_over();
    /// A scenario that cannot go on (a scene that cannot be built): logs the reason and quits
    /// with EXIT_SCENARIO_BROKEN instead of waiting for a round that never comes.
    void abort_scenario(const std::string& reason);

    /// Quits the application with `exit_code` through the quit handler (the play screen's quit
    /// after a scripted round).
    void quit(int exit_code);

    /// A bare name that stays inside the scenarios folder: not empty, no "..", no path
    /// separator, not absolute.
    static bool is_safe_scenario_name(std::string_view name);
    /// The script's file in the content folder.
    static std::string script_path(std::string_view name);

protected:
    void on_ready() override;

private:
    struct Script {
        std::optional<eng::Dictionary> run_state;
        std::optional<eng::Dictionary> populate;
        std::optional<bool> auto_fire;
        std::optional<bool> quit_after_round;
        bool starting_roll = false;
        bool intro_tutorial = false;
    };

    static Script parse_script(const eng::Dictionary& data);
    static std::optional<Script> load_script(const std::string& name, std::string& fault);
    /// Loads the script under `scenario_name`, logging why when it cannot.
    bool load(const std::string& scenario_name);
    eng::Task quit_after_delay();

    std::vector<std::string> _args;
    std::string _name;
    eng::Dictionary _options;
    std::optional<Script> _script;
    std::function<void(int)> _quit_handler;
    std::function<void()> _boot_handler;
    bool _quit_scheduled = false;
    bool _load_failed = false;
};

}  // namespace game
