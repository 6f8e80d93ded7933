#pragma once

#include <functional>
#include <memory>

#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/test_scenario_interface.h"

namespace test {

/// A scripted scenario service for the run model's tests: installed for its lifetime, active or
/// not, with an optional run state of its own and an optional fill step.
class GameStateFakeScenario : public game::TestScenarioInterface {
public:
    explicit GameStateFakeScenario(bool is_active = true) : active(is_active) { set_service(this); }
    ~GameStateFakeScenario() override { set_service(nullptr); }
    GameStateFakeScenario(const GameStateFakeScenario&) = delete;
    GameStateFakeScenario& operator=(const GameStateFakeScenario&) = delete;

    bool has_active_scenario() const override { return active; }
    std::unique_ptr<game::RunState> build_test_run_state() override {
        ++build_calls;
        return make_run_state ? make_run_state() : nullptr;
    }
    void populate_test_state(game::GameState& game_state) override {
        ++populate_calls;
        if (populate) {
            populate(game_state);
        }
    }

    bool active = true;
    std::function<std::unique_ptr<game::RunState>()> make_run_state;
    std::function<void(game::GameState&)> populate;
    int build_calls = 0;
    int populate_calls = 0;
};

}  // namespace test
