#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "game/board/board_scene.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/game_state_run_driver.h"

namespace test {

/// A full-size offscreen frame of the game's own screens on the shipped content (the build's
/// copy, with its generated textures), on a virtual clock that `frames` moves by a 60 Hz frame
/// each. Skips like FrontDoorScreenShotTest.
class ShippedScreenShotTest : public FrontDoorScreenShotTest {
protected:
    void SetUp() override {
        FrontDoorScreenShotTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        game::ItemsDatabase::reset_process_caches();
        eng::Clock::set_virtual(true);
    }

    void TearDown() override {
        eng::Clock::set_virtual(false);
        FrontDoorScreenShotTest::TearDown();
        game::ItemsDatabase::reset_process_caches();
    }

    /// `count` frames, each after moving the virtual clock by one 60 Hz frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Clock::advance_virtual_usec(16667);
            run_frames(1);
        }
    }
};

/// The play screen in such a frame: a run started through the game state (its start balls
/// confirmed) and a BoardScene bound to it on the stage.
class BoardScreenShotTest : public ShippedScreenShotTest {
protected:
    void SetUp() override {
        ShippedScreenShotTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        driver = std::make_unique<GameStateRunDriver>();
        driver->start();
        driver->confirm_start_balls();
        context = std::make_shared<game::GameContext>(driver->state, std::make_shared<game::GameEventBus>());
        auto screen = std::make_unique<game::BoardScene>();
        screen->bind(context);
        scene = stage().get_root()->add(std::move(screen));
    }

    /// Begins the round and runs frames until the first shot can be aimed (at most 300); a fatal
    /// failure when it never gets there.
    void to_shot_ready() {
        scene->begin_round();
        for (int i = 0; i < 300 && scene->turn_phase() != game::BoardTurnPhase::SHOT_READY; ++i) {
            frames(1);
        }
        ASSERT_EQ(scene->turn_phase(), game::BoardTurnPhase::SHOT_READY);
    }

    std::unique_ptr<GameStateRunDriver> driver;
    std::shared_ptr<game::GameContext> context;
    game::BoardScene* scene = nullptr;
};

}  // namespace test
