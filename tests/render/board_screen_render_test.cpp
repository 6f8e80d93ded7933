#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/paths.h"
#include "game/board/board_scene.h"
#include "game/board/hud/bottom_actions.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/game_state_run_driver.h"

namespace {

class BoardScreenShot : public test::FrontDoorScreenShotTest {
protected:
    void SetUp() override {
        FrontDoorScreenShotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The generated textures live in the build's content copy.
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        game::ItemsDatabase::_reset_process_caches();
        eng::Clock::set_virtual(true);
        driver = std::make_unique<test::GameStateRunDriver>();
        driver->start();
        driver->confirm_start_balls();
        context = std::make_shared<game::GameContext>(driver->state, std::make_shared<game::GameEventBus>());
        auto screen = std::make_unique<game::BoardScene>();
        screen->bind(context);
        scene = stage().get_root()->add(std::move(screen));
    }
    void TearDown() override {
        eng::Clock::set_virtual(false);
        FrontDoorScreenShotTest::TearDown();
        game::ItemsDatabase::_reset_process_caches();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Clock::advance_virtual_usec(16667);
            run_frames(1);
        }
    }

    std::unique_ptr<test::GameStateRunDriver> driver;
    std::shared_ptr<game::GameContext> context;
    game::BoardScene* scene = nullptr;
};

// Look at board_ready.png (the aim preview before the first shot) and board_mid_shot.png.
TEST_F(BoardScreenShot, ReadyToAimThenMidShot) {
    scene->begin_round();
    for (int i = 0; i < 300 && scene->board_turn_phase != game::BoardTurnPhase::SHOT_READY; ++i) {
        frames(1);
    }
    ASSERT_EQ(scene->board_turn_phase, game::BoardTurnPhase::SHOT_READY);
    frames(2);
    scene->update_aim_from_pointer({470.0, 420.0});
    frames(1);
    capture("board_ready");
    EXPECT_TRUE(scene->bottom_actions()->is_drop_enabled());
    EXPECT_LT(pixel(360, 640) >> 24, 0x80u) << "a dark board behind the pegs";

    scene->launch_aimed_ball();
    frames(50);
    capture("board_mid_shot");
    EXPECT_EQ(scene->board_turn_phase, game::BoardTurnPhase::SHOT_RESOLVING);
}

}  // namespace
