#pragma once

#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/scene/stage.h"
#include "game/board/board_scene.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/game_state_run_driver.h"
#include "tests/support/play_screen_fake_round_port.h"
#include "tests/support/scoped_user_dir.h"

namespace test {

/// A headless play screen on the virtual clock over a real run (shipped content, starting balls
/// equipped) and a scripted `PlayScreenFakeRoundPort`. Each frame is two physics steps of 1/120 s
/// and one rendered frame of 1/60 s.
class PlayScreenHarness {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    /// With `fake_port` false the screen wires the real board runtimes itself.
    explicit PlayScreenHarness(bool fake_port = true) : _fake_port(fake_port) {
        eng::Clock::set_virtual(true);
        driver.start();
        driver.confirm_start_balls();
        context = std::make_shared<game::GameContext>(driver.state, std::make_shared<game::GameEventBus>());
        make_screen();
    }
    ~PlayScreenHarness() {
        stage.change_scene(nullptr);
        stage.process_frame(FRAME);
        eng::Clock::set_virtual(false);
    }

    /// A fresh screen (a retry makes a new one), bound and in the tree, with a new fake port and
    /// `host` as its flow.
    void make_screen() {
        auto screen = std::make_unique<game::BoardScene>();
        screen->set_host(host);
        screen->set_preferences(preferences);
        port = nullptr;
        if (_fake_port) {
            auto fake = std::make_unique<PlayScreenFakeRoundPort>();
            port = fake.get();
            screen->set_round_port(std::move(fake));
        }
        screen->bind(context);
        scene = static_cast<game::BoardScene*>(stage.change_scene(std::move(screen)));
        stage.process_frame(FRAME);
    }

    void frame() {
        eng::Clock::advance_virtual_usec(static_cast<int64_t>(FRAME * 1e6));
        stage.process_physics(1.0 / 120.0);
        stage.process_physics(1.0 / 120.0);
        stage.process_frame(FRAME);
    }
    void run_seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5); ++i) {
            frame();
        }
    }
    /// Frames until `done` holds; false when `max_seconds` pass first.
    bool run_until(const std::function<bool()>& done, double max_seconds = 30.0) {
        for (int i = 0; i < static_cast<int>(max_seconds / FRAME); ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    bool run_until_phase(game::BoardTurnPhase phase, double max_seconds = 30.0) {
        return run_until([this, phase] { return scene->turn_phase() == phase; }, max_seconds);
    }

    game::GameState& state() { return *driver.state; }
    game::RunState& run() { return *driver.state->run_state; }

    ScopedUserDir user_dir;
    EconomyShippedContent content;
    GameStateRunDriver driver;
    std::shared_ptr<game::GameContext> context;
    eng::Stage stage;
    game::BoardScene* scene = nullptr;
    PlayScreenFakeRoundPort* port = nullptr;
    /// The flow each new screen gets; none by default, as outside a run flow.
    game::BoardSceneHost* host = nullptr;
    /// The saved preferences each new screen reads; none by default (every feedback on).
    game::BoardPreferences* preferences = nullptr;

private:
    bool _fake_port = true;
};

}  // namespace test
