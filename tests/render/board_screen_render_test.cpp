#include <gtest/gtest.h>

#include "game/board/board_scene.h"
#include "game/board/hud/bottom_actions.h"
#include "tests/support/board_screen_shot.h"

namespace {

using BoardScreenShot = test::BoardScreenShotTest;

// Look at board_ready.png (the aim preview before the first shot) and board_mid_shot.png.
TEST_F(BoardScreenShot, ReadyToAimThenMidShot) {
    ASSERT_NO_FATAL_FAILURE(to_shot_ready());
    frames(2);
    scene->update_aim_from_pointer({470.0, 420.0});
    frames(1);
    capture("board_ready");
    EXPECT_TRUE(scene->bottom_actions()->is_drop_enabled());
    EXPECT_LT(pixel(360, 640) >> 24, 0x80u) << "a dark board behind the pegs";

    scene->launch_aimed_ball();
    frames(50);
    capture("board_mid_shot");
    EXPECT_EQ(scene->turn_phase(), game::BoardTurnPhase::SHOT_RESOLVING);
}

}  // namespace
