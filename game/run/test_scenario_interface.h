#pragma once

#include <memory>

namespace game {

class GameState;
class RunState;

/// What the run model asks of the application's scripted test scenario service: whether a
/// scenario is running, the scenario's own run state, and a step that fills a fresh game state.
/// The service itself belongs to the run flow and installs itself here for the whole process;
/// a process without one runs without a scenario. The installed pointer is not owned.
class TestScenarioInterface {
public:
    virtual ~TestScenarioInterface() = default;

    /// True while a scenario given at start-up is loaded.
    virtual bool has_active_scenario() const = 0;
    /// The active scenario's own run state; null without an active scenario or when the
    /// scenario has none (the context then starts a new run).
    virtual std::unique_ptr<RunState> build_test_run_state() = 0;
    /// Lets the active scenario fill a freshly built game state; nothing without one.
    virtual void populate_test_state(GameState& game_state) = 0;

    /// The installed service, or null. Main thread only.
    static TestScenarioInterface* service();
    /// Installs (or, with null, removes) the process's service; the caller keeps it alive.
    static void set_service(TestScenarioInterface* service);
    /// A service is installed and answers `has_active_scenario` true.
    static bool is_scenario_active();
};

}  // namespace game
