/*
 * Takes the board screen through one shot, from aiming to the ball in flight, and uses the drop
 * button's colour to tell the two states apart. The steps build on each other: the shot must be
 * ready before aiming, and aimed before launching.
 */
#include <gtest/gtest.h>

#include "game/board/board_scene.h"
#include "game/board/hud/bottom_actions.h"
#include "tests/support/board_screen_shot.h"
#include "tests/support/frame_pixels.h"

namespace {

using BoardScreenShot = test::BoardScreenShotTest;

// Look at board_ready.png (the aim preview before the first shot) and board_mid_shot.png.
TEST_F(BoardScreenShot, ReadyToAimThenMidShot) {
    // A fatal failure inside a helper ends only the helper; this wrapper ends the test too, before
    // scene is used.
    ASSERT_NO_FATAL_FAILURE(to_shot_ready());
    frames(2);
    scene->update_aim_from_pointer({470.0, 420.0});
    frames(1);
    capture("board_ready");
    EXPECT_TRUE(scene->bottom_actions()->is_drop_enabled());
    // The top byte is red, so this compares red alone.
    EXPECT_LT(pixel(360, 640) >> 24, 0x80u) << "a dark board behind the pegs";
    const eng::Rect whole(0, 0, 720, 1280);
    const eng::Rect drop_button(300, 1150, 120, 100);
    EXPECT_GT(frame().count_near(whole, eng::Color::from_html("#293047")), 300000) << "the board's field";
    EXPECT_GT(frame().count_near(drop_button, eng::Color::from_html("#f2732e")), 4000)
        << "the orange drop button";

    scene->launch_aimed_ball();
    frames(50);
    capture("board_mid_shot");
    EXPECT_EQ(scene->turn_phase(), game::BoardTurnPhase::SHOT_RESOLVING);
    EXPECT_GT(frame().count_near(drop_button, eng::Color::from_html("#7a6b66")), 4000)
        << "the drop button greyed while the shot resolves";
}

}  // namespace
