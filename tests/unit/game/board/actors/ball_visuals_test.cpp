/*
 * Rolls the two ball visuals by hand and checks how a movement in pixels turns into rotation, then
 * looks at whole balls to see which layers they show and in what order. The rolling visual follows
 * one point on its surface, which carries the label plate; the 3D visual keeps a quaternion. On a
 * whole ball the item and the render mode choose the layers when setup() runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/board/actors/rolling_ball_visual.h"
#include "game/board/actors/sprite_3d_ball_visual.h"

namespace {

TEST(RollingBallVisual, RollsFromFiveHundredthsOfAPixelAndHidesThePlateAtTheBack) {
    game::RollingBallVisual ball;
    ball.roll_by({0.049, 0.0});
    // Z is 1 when the plate faces the viewer and falls as it rolls away. A move of 0.049 is below
    // the limit and leaves it exactly there.
    EXPECT_DOUBLE_EQ(ball.surface_point.z, 1.0);
    ball.roll_by({0.05, 0.0});
    EXPECT_LT(ball.surface_point.z, 1.0);
    EXPECT_GT(ball.surface_point.x, 0.0) << "the plate travels with the movement";

    ball.reset_roll();
    ball.roll_by({M_PI * ball.radius, 0.0});  // half a turn: the plate is at the back
    EXPECT_LT(ball.surface_point.z, 0.02);
    EXPECT_FALSE(ball.plate_visible());
    ball.reset_roll();
    // The angle is the distance over the radius: 0.49 of pi is about 88 degrees, where z is about
    // 0.03. The plate still shows, and its depth is 0.12 so that it does not shrink to a line.
    ball.roll_by({M_PI * ball.radius * 0.49, 0.0});  // near the rim
    EXPECT_TRUE(ball.plate_visible());
    EXPECT_DOUBLE_EQ(ball.plate_depth(), 0.12);
}

TEST(RollingBallVisual, LabelSizeShrinksForLongLabels) {
    game::RollingBallVisual ball;
    // The length is counted in characters, not bytes: the last label takes six bytes but still
    // gets the size for two.
    for (const char* text : {"8", "12", "\xe5\x8d\x81\xe4\xba\x8c"}) {  // the last is two Chinese characters
        ball.set_visual_label(text);
        EXPECT_EQ(ball.label_font_size(), 9) << text;
    }
    ball.set_visual_label("123");
    EXPECT_EQ(ball.label_font_size(), 8);
}

TEST(Sprite3DBallVisual, RollTurnsAboutTheAxisAcrossTheMovementAndIgnoresTinyMoves) {
    game::Sprite3DBallVisual visual;
    // 0.02 / 3 is about 0.007, under the limit of 0.01, so the rotation remains the identity with
    // w at 1.
    visual.roll_by({0.0, 0.02});
    EXPECT_DOUBLE_EQ(visual.current_rotation().w, 1.0)
        << "a move of 0.01 px or less after the /3 changes nothing";
    visual.roll_by({0.0, 30.0});  // falling: a turn about the horizontal axis
    EXPECT_GT(std::abs(visual.current_rotation().x), 0.0);
    EXPECT_DOUBLE_EQ(visual.current_rotation().y, 0.0);
    // Without the reset the fall would still be in the rotation and its x part could not be
    // exactly 0.
    visual.reset_roll();
    visual.roll_by({30.0, 0.0});  // sideways: about the vertical axis
    EXPECT_DOUBLE_EQ(visual.current_rotation().x, 0.0);
    EXPECT_LT(visual.current_rotation().y, 0.0);
    // The quaternion must keep length 1, or the turns would also scale the picture.
    const auto& q = visual.current_rotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0, 1e-12);
}

}  // namespace

#include "game/board/actors/ball.h"
#include "game/board/actors/board_textures.h"
#include "game/board/actors/comet_trail.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/item_picture.h"
#include "tests/support/board_actors_fixture.h"

namespace {

TEST(BallLook, RolledBallsWearTheirBorderAndShadingAtThePictureSize) {
    test::BoardActorsStage board;
    auto* ball = board.host->make_child<game::Ball>();
    auto item = test::BoardActorsStage::ball_item();
    item->is_3d = true;
    ball->set_item(item);

    game::FlatSprite* border = ball->ball_border();
    game::FlatSprite* shadow = ball->shadow();
    ASSERT_NE(border->texture, nullptr);
    ASSERT_NE(shadow->texture, nullptr);
    EXPECT_TRUE(border->is_visible());
    EXPECT_TRUE(shadow->is_visible());
    // Texture width times scale is the drawn width, so the checks hold for textures of any
    // resolution. The rim sticks out on both sides, hence twice the overhang.
    EXPECT_NEAR(shadow->texture->width() * shadow->get_scale().x, game::Ball::VISUAL_DIAMETER, 1e-9);
    EXPECT_NEAR(border->texture->width() * border->get_scale().x,
                game::Ball::VISUAL_DIAMETER + 2.0 * game::Ball::BORDER_OVERHANG, 1e-9);
    game::Sprite3DBallVisual* sphere = ball->sprite_3d();
    EXPECT_EQ(sphere->texture, game::ItemPicture::ball_surface(*item));
    EXPECT_NEAR(sphere->texture->width() * sphere->get_scale().x, game::Ball::VISUAL_DIAMETER, 1e-9);
    const int sphere_at = sphere->get_index();
    EXPECT_LT(sphere_at, shadow->get_index());
    EXPECT_LT(shadow->get_index(), border->get_index()) << "the shading lies under the rim";

    item->hide_border = true;
    // Writing to the item changes nothing on screen by itself; setup() reads the flags again.
    ball->setup();
    EXPECT_FALSE(border->is_visible());
    EXPECT_FALSE(shadow->is_visible());
    ball->render_mode_override = game::Ball::RenderModeOverride::FORCE_2D;
    // The border is allowed again, so only the flat mode can be what hides the rim and the shading
    // below.
    item->hide_border = false;
    ball->setup();
    EXPECT_FALSE(border->is_visible()) << "a flat ball has no rim";
    EXPECT_FALSE(shadow->is_visible());
}

TEST(BallLook, TheTrailStaysUnderTheBallAcrossAHandOff) {
    test::BoardActorsStage board;
    auto* ball = board.host->make_child<game::Ball>();
    auto* fade_root = board.host->make_child<eng::Node>("Fade");
    ball->set_item(test::BoardActorsStage::trailed_ball_item(game::BallItem::TrailPreset::STANDARD));
    // Children are drawn in order, so the trail has to be child 0 to lie under the ball, and a
    // replacement must take that same place.
    EXPECT_EQ(ball->get_child(0), ball->comet_trail());
    ASSERT_TRUE(ball->comet_trail()->is_visible());
    ASSERT_NE(ball->detach_trail_for_fade(std::make_unique<game::CometTrail>(), fade_root), nullptr);
    EXPECT_EQ(ball->get_child(0), ball->comet_trail()) << "the replacement is drawn first too";
}

}  // namespace
