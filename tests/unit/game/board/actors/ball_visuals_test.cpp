#include <gtest/gtest.h>

#include <cmath>

#include "game/board/actors/rolling_ball_visual.h"
#include "game/board/actors/sprite_3d_ball_visual.h"

namespace {

TEST(RollingBallVisual, RollsFromFiveHundredthsOfAPixelAndHidesThePlateAtTheBack) {
    game::RollingBallVisual ball;
    ball.roll_by({0.049, 0.0});
    EXPECT_DOUBLE_EQ(ball.surface_point.z, 1.0);
    ball.roll_by({0.05, 0.0});
    EXPECT_LT(ball.surface_point.z, 1.0);
    EXPECT_GT(ball.surface_point.x, 0.0) << "the plate travels with the movement";

    ball.reset_roll();
    ball.roll_by({M_PI * ball.radius, 0.0});  // half a turn: the plate is at the back
    EXPECT_LT(ball.surface_point.z, 0.02);
    EXPECT_FALSE(ball.plate_visible());
    ball.reset_roll();
    ball.roll_by({M_PI * ball.radius * 0.49, 0.0});  // near the rim
    EXPECT_TRUE(ball.plate_visible());
    EXPECT_DOUBLE_EQ(ball.plate_depth(), 0.12);
}

TEST(RollingBallVisual, LabelSizeShrinksForLongLabels) {
    game::RollingBallVisual ball;
    for (const char* text : {"8", "12"}) {
        ball.set_visual_label(text);
        EXPECT_EQ(ball.label_font_size(), 9) << text;
    }
    ball.set_visual_label("123");
    EXPECT_EQ(ball.label_font_size(), 8);
}

TEST(Sprite3DBallVisual, RollTurnsAboutTheAxisAcrossTheMovementAndIgnoresTinyMoves) {
    game::Sprite3DBallVisual visual;
    visual.roll_by({0.0, 0.02});
    EXPECT_DOUBLE_EQ(visual.current_rotation().w, 1.0) << "a move of 0.01 px or less after the /3 changes nothing";
    visual.roll_by({0.0, 30.0});  // falling: a turn about the horizontal axis
    EXPECT_GT(std::abs(visual.current_rotation().x), 0.0);
    EXPECT_DOUBLE_EQ(visual.current_rotation().y, 0.0);
    visual.reset_roll();
    visual.roll_by({30.0, 0.0});  // sideways: about the vertical axis
    EXPECT_DOUBLE_EQ(visual.current_rotation().x, 0.0);
    EXPECT_LT(visual.current_rotation().y, 0.0);
    const auto& q = visual.current_rotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0, 1e-12);
}

}  // namespace
