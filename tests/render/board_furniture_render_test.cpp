// Offscreen frames of the pictures the board and the screen effects draw for themselves, checked
// by eye: PNGs in <temp>/brimwold_render_tests/.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/item_picture.h"
#include "game/board/actors/physics_host.h"
#include "game/board/actors/side_bumper.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/layout/board_config.h"
#include "game/board/layout/board_rect.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/fx/screen/coin_flip_effect.h"
#include "game/fx/screen/egg_shell_break_vfx.h"
#include "game/items/ball_item.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

const eng::Color NIGHT(0.13f, 0.15f, 0.24f, 1.0f);

class BoardFurnitureShot : public test::FrontDoorScreenShotTest {
protected:
    void SetUp() override {
        FrontDoorScreenShotTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        stage().get_root()->make_child<game::BoardRect>("Backdrop", eng::Vector2(720.0, 1280.0), NIGHT);
    }

    /// Pixels in `box` that are neither the backdrop nor near it: what was drawn there.
    int drawn_in(const eng::Rect& box) const { return frame().count_unlike(box, NIGHT, 24); }
};

// Look at side_bumpers.png: the board's two bumpers at four times their size, each a rubber wedge
// pointing into the board on a steel plate bolted to its wall.
TEST_F(BoardFurnitureShot, SideBumpersPointIntoTheBoard) {
    if (IsSkipped()) {
        return;
    }
    game::PhysicsHost* board = stage().get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
    auto* left = board->get_node_as<game::SideBumper>("LeftSideBumper");
    auto* right = board->get_node_as<game::SideBumper>("RightSideBumper");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Both walls' bumpers side by side at 4x: the left one at x 40..200, the right at 520..680.
    constexpr double ZOOM = 4.0;
    const eng::Vector2 left_at = left->get_position();
    board->set_scale({ZOOM, ZOOM});
    board->set_position(eng::Vector2(200.0, 640.0) - left_at * ZOOM);
    run_frames(1);
    auto* right_copy = stage().get_root()->make_child<eng::Node>("RightCopy");
    right_copy->set_scale({ZOOM, ZOOM});
    right_copy->set_position(eng::Vector2(520.0, 640.0));
    right_copy->make_child<game::SideBumper>("Bumper", game::SideBumper::Side::RIGHT);
    run_frames(1);
    capture("side_bumpers");
    EXPECT_NE(left->texture, right->texture) << "the right wall's bumper is the mirror picture";
    EXPECT_EQ(right_copy->get_node_as<game::SideBumper>("Bumper")->texture, right->texture);

    // The wedge fills its triangle and leaves the other half of its box clear.
    const double s = game::SideBumper::BUMPER_SIZE * ZOOM;
    EXPECT_GT(drawn_in(eng::Rect(200.0 - s, 640.0 - 20.0, s * 0.9, 40.0)), static_cast<int>(s * 0.8 * 40.0))
        << "the left wedge across its middle";
    EXPECT_LT(drawn_in(eng::Rect(200.0 - s * 0.3, 640.0 - s * 0.95, s * 0.25, s * 0.2)), 40)
        << "clear above the left wedge's point";
    EXPECT_GT(drawn_in(eng::Rect(520.0 + s * 0.1, 640.0 - 20.0, s * 0.9, 40.0)),
              static_cast<int>(s * 0.8 * 40.0))
        << "the right wedge across its middle";
    // The orange rubber is there, and more than one shade of it: not a flat triangle.
    const eng::Rect left_box(200.0 - s, 640.0 - s, s, 2.0 * s);
    const eng::Color rubber = frame().colour_at(static_cast<int>(200.0 - s * 0.5), 640);
    EXPECT_GT(rubber.r, rubber.b + 0.4f) << "orange at the wedge's middle";
    EXPECT_GT(frame().count_unlike(left_box, rubber, 24) - frame().count_near(left_box, NIGHT, 24), 2000)
        << "the lip, the plate and the shading are drawn over it";
}

// Look at bottom_bar_gear.png: the bottom bar at twice its size; its settings button is the home
// screen's gear, ink on cream.
TEST_F(BoardFurnitureShot, TheBottomBarsSettingsButtonIsAGear) {
    if (IsSkipped()) {
        return;
    }
    auto* holder = stage().get_root()->make_child<eng::Node>("Holder");
    holder->set_scale({2.0, 2.0});
    holder->set_position({-720.0 + 40.0, -2.0 * 1080.0});
    auto* bar = holder->make_child<game::BottomActions>();
    bar->set_rect(eng::Rect(0, 1080, 720, 200));
    run_frames(2);
    capture("bottom_bar_gear");
    // The settings button's 80 px box sits 128 px from the bar's right edge, 100 px from its foot.
    const eng::Rect gear((720.0 - 128.0) * 2.0 - 720.0 + 40.0, (200.0 - 100.0) * 2.0, 160.0, 160.0);
    const eng::Color cream(0.92f, 0.87f, 0.76f, 1.0f);
    const eng::Color ink(0.12f, 0.09f, 0.07f, 1.0f);
    EXPECT_GT(frame().count_near(gear, cream), 6000) << "the cream face";
    EXPECT_GT(frame().count_near(gear, ink), 2500) << "the ink gear";
    // The hub's hole shows the cream face through it, ringed by ink: a gear, not a dot.
    const eng::Vector2 centre = gear.position + gear.size * 0.5;
    EXPECT_TRUE(frame().is_near(static_cast<int>(centre.x), static_cast<int>(centre.y), cream));
    EXPECT_TRUE(frame().is_near(static_cast<int>(centre.x) + 22, static_cast<int>(centre.y), ink));
}

// Look at coin_flip.png: top row, a win's flip (1.5) at 1x through its spin and landed on the
// gold face; second row, a loss's (1.0) landed on the bronze face; below, both faces landed at
// 3x.
TEST_F(BoardFurnitureShot, TheCoinFlipSpinsAStruckCoin) {
    if (IsSkipped()) {
        return;
    }
    auto* root = stage().get_root();
    const std::vector<double> times = {0.0, 0.1, 0.2, 0.3, 0.45, 0.6, 0.9};
    for (int row = 0; row < 2; ++row) {
        for (size_t i = 0; i < times.size(); ++i) {
            auto* coin = root->make_child<game::CoinFlipEffect>();
            coin->set_position({60.0 + 100.0 * static_cast<double>(i), 120.0 + 140.0 * row});
            coin->play(row == 0 ? 1.5 : 1.0);
            coin->update(times[i]);
        }
    }
    for (int face = 0; face < 2; ++face) {
        auto* holder = root->make_child<eng::Node>();
        holder->set_scale({3.0, 3.0});
        holder->set_position({200.0 + 320.0 * face, 700.0});
        auto* coin = holder->make_child<game::CoinFlipEffect>();
        coin->play(face == 0 ? 1.5 : 1.0);
        coin->update(0.9);
    }
    run_frames(0);
    capture("coin_flip");
    // Landed, each coin is its face at 86 px: round, with a rim darker than its field.
    // Landed, the coin is back down from its rise, centred where it was played.
    const eng::Color gold = frame().colour_at(200, 700 + 3 * 30);
    const eng::Color bronze = frame().colour_at(520, 700 + 3 * 30);
    EXPECT_GT(gold.g, bronze.g + 0.15f) << "gold for the win, bronze for the loss";
    const eng::Rect landed(200.0 - 3 * 43.0, 700.0 - 3 * 43.0, 3 * 86.0, 3 * 86.0);
    EXPECT_GT(drawn_in(landed), static_cast<int>(3.14 * 3 * 43.0 * 3 * 43.0 * 0.95)) << "a full disc";
    EXPECT_LT(drawn_in(eng::Rect(landed.position, {20.0, 20.0})), 10) << "round: its corners are clear";
    EXPECT_GT(frame().count_unlike(landed, gold, 40) - frame().count_near(landed, NIGHT, 24), 8000)
        << "rim, milling and emblem stand out from the field";
}

// Look at egg_shell_break.png: the default burst of seven shell pieces a tenth of a second in, at
// 1x (left, beside the 45 px ball it broke from, for scale) and at 4x (right).
TEST_F(BoardFurnitureShot, TheEggBreaksIntoShellPieces) {
    if (IsSkipped()) {
        return;
    }
    eng::Rng::global().seed(43);
    auto* root = stage().get_root();
    std::vector<game::EggShellBreakVfx*> bursts;
    for (int zoom = 0; zoom < 2; ++zoom) {
        auto* holder = root->make_child<eng::Node>();
        holder->set_scale(zoom == 0 ? eng::Vector2(1.0, 1.0) : eng::Vector2(4.0, 4.0));
        holder->set_position(zoom == 0 ? eng::Vector2(120.0, 640.0) : eng::Vector2(460.0, 700.0));
        auto* egg = holder->make_child<game::EggShellBreakVfx>();
        eng::Dictionary params;
        params.set("direction", eng::Variant(eng::Vector2(0.0, -1.0)));
        egg->play(params);
        egg->update(0.1);
        bursts.push_back(egg);
    }
    auto egg_ball = std::make_shared<game::BallItem>();
    egg_ball->catalog_id = "ball.egg";
    auto* ball = root->make_child<game::FlatSprite>("BallForScale");
    ball->set_texture(game::ItemPicture::ball_face(*egg_ball));
    const double ball_scale = game::Ball::VISUAL_DIAMETER / ball->longest_side();
    ball->set_scale({ball_scale, ball_scale});
    ball->set_position({120.0, 780.0});
    run_frames(0);
    capture("egg_shell_break");
    ASSERT_EQ(bursts[0]->pieces().size(), static_cast<size_t>(game::EggShellBreakVfx::DEFAULT_PIECE_COUNT));
    for (const game::EggShellBreakVfx::Piece& piece : bursts[0]->pieces()) {
        const double across = piece.scale * game::EggShellBreakVfx::SHARD_IMAGE_SIZE;
        EXPECT_GE(across, 12.0);
        EXPECT_LE(across, 19.5) << "a piece of shell, under half the 45 px ball";
    }
    // At 1x the pieces are plainly there: each is tens of pixels of shell, not a faint dot.
    EXPECT_GT(drawn_in(eng::Rect(20.0, 500.0, 200.0, 200.0)), 7 * 60);
    const std::vector<eng::TextureRef>& images = game::EggShellBreakVfx::shard_images();
    ASSERT_EQ(images.size(), static_cast<size_t>(game::EggShellBreakVfx::SHARD_IMAGE_COUNT));
    EXPECT_NE(images[0], images[1]);
}

}  // namespace
