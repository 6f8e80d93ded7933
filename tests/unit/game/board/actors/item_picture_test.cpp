/*
 * Checks that balls, pegs, relics and buckets show the same picture wherever they appear, because
 * each place takes it from ItemPicture. Texture handles are compared for identity, so equal means
 * one shared object and not just similar pixels. Icons use a copy at twice the board size, which
 * cannot be the same object; same_drawing compares those two by their pixels. Art set on the item
 * itself takes the place of the generated picture.
 */
#include "game/board/actors/item_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/flat_sprite.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/sprite_3d_ball_visual.h"
#include "game/board/aim/aim_guide.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "tests/support/board_actors_fixture.h"

namespace {

using test::BoardActorsStage;

// Gives an item without art of its own, so its picture has to be generated from its id.
std::shared_ptr<game::BallItem> ball_item(const char* id, bool is_3d) {
    auto ball = std::make_shared<game::BallItem>();
    ball->catalog_id = id;
    ball->is_3d = is_3d;
    return ball;
}

// The root owns the visual, so the pointer returned stays usable while the stage lives.
game::ItemVisual* icon_of(BoardActorsStage& board, std::shared_ptr<game::Item> item) {
    auto* visual = board.stage.get_root()->make_child<game::ItemVisual>();
    visual->set_item(std::move(item));
    return visual;
}

/// Whether `sharp` is `small` drawn at twice the size: each 2 x 2 block of it averages to the
/// matching pixel of `small`, within a little rounding at the edges.
::testing::AssertionResult same_drawing(const eng::TextureRef& small, const eng::TextureRef& sharp) {
    if (small == nullptr || sharp == nullptr || sharp->width() != small->width() * 2) {
        return ::testing::AssertionFailure() << "not a board picture and its card-size copy";
    }
    double total = 0.0;
    for (int y = 0; y < small->height(); ++y) {
        for (int x = 0; x < small->width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                // Picks one of the four 8-bit channels, from the top byte of the pixel at shift 24
                // down to the lowest at shift 0.
                const int shift = 24 - 8 * c;
                double sum = 0.0;
                for (int k = 0; k < 4; ++k) {
                    // k runs through the block as (0,0), (1,0), (0,1), (1,1). Four values of 10,
                    // 20, 30 and 40 average 25, so a small pixel of 24 adds 1 to the total.
                    sum += (sharp->get_pixel(2 * x + k % 2, 2 * y + k / 2) >> shift) & 0xff;
                }
                total += std::abs(sum / 4.0 - ((small->get_pixel(x, y) >> shift) & 0xff));
            }
        }
    }
    // The mean is taken over all pixels and channels, so a few edge pixels may differ strongly
    // while a different drawing still exceeds the limit of 8.
    const double mean = total / (small->width() * small->height() * 4.0);
    if (mean > 8.0) {
        return ::testing::AssertionFailure() << "mean difference " << mean << " of 255";
    }
    return ::testing::AssertionSuccess();
}

// A marble once rolled across the board as a purple striped ball while its card, its icon and
// the editor showed a red one: every place now asks `ItemPicture`.
TEST(ItemPicture, ABallLooksTheSameOnTheBoardWaitingToDropAndOnItsIcon) {
    BoardActorsStage board;
    auto* guide = board.stage.get_root()->make_child<game::AimGuide>();
    for (const char* id : {"ball.marble", "ball.standard"}) {
        auto marble = ball_item(id, false);
        const eng::TextureRef face = game::ItemPicture::ball_face(*marble);
        ASSERT_NE(face, nullptr) << id;

        auto* on_board = board.host->make_child<game::Ball>();
        on_board->set_item(marble);
        EXPECT_EQ(on_board->sprite_2d()->texture, face) << id;

        // The guide builds its waiting ball from the item passed with the aim, so there is no
        // preview ball to ask for before this call.
        guide->set_aim({360.0, 160.0}, {0.0, 900.0}, 3000.0, marble);
        ASSERT_NE(guide->get_preview_ball(), nullptr);
        EXPECT_EQ(guide->get_preview_ball()->sprite_2d()->texture, face) << id << ": the waiting ball";

        const eng::TextureRef card = icon_of(board, marble)->picture();
        EXPECT_EQ(card, game::ItemPicture::ball_face(*marble, game::ItemPicture::CARD_PIXELS)) << id;
        EXPECT_TRUE(same_drawing(face, card)) << id << ": cards, tokens and rows show it sharper";
    }
    // Without this, one picture handed out for every ball would pass all the checks above.
    EXPECT_NE(game::ItemPicture::ball_face(*ball_item("ball.marble", false)),
              game::ItemPicture::ball_face(*ball_item("ball.standard", false)))
        << "two kinds of ball still read apart";
}

TEST(ItemPicture, ARolledBallWrapsOneSurfaceOnTheBoardAndInItsIcon) {
    BoardActorsStage board;
    auto rolled = ball_item("ball.marble", true);
    auto* on_board = board.host->make_child<game::Ball>();
    on_board->set_item(rolled);
    game::ItemVisual* icon = icon_of(board, rolled);
    // The sphere is looked up by its node name, so renaming that node in the icon makes this
    // lookup fail.
    auto* icon_sphere = icon->get_node_as<game::Sprite3DBallVisual>("RollingBall");
    ASSERT_NE(icon_sphere, nullptr);
    EXPECT_EQ(on_board->sprite_3d()->texture, game::ItemPicture::ball_surface(*rolled));
    EXPECT_EQ(icon_sphere->texture,
              game::ItemPicture::ball_surface(*rolled, game::ItemPicture::CARD_SURFACE_PIXELS));
    EXPECT_TRUE(same_drawing(on_board->sprite_3d()->texture, icon_sphere->texture));
    // The icon's surface has twice the pixels of the board's. Its scale must make up for that, or
    // the sphere would outgrow the ring.
    EXPECT_NEAR(icon_sphere->texture->width() * icon_sphere->get_scale().x, icon->ball_diameter(), 1e-9)
        << "the sphere fills the ring its icon draws";
    EXPECT_EQ(icon->picture(), game::ItemPicture::ball_face(*rolled, game::ItemPicture::CARD_PIXELS))
        << "the face stands in without a shader";

    // Art that a definition ships wins everywhere.
    rolled->ball_texture = std::make_shared<eng::Texture>(32, 32);
    // The item is changed in place, so it is set again to make both places read the new art.
    // icon_sphere is read afterwards through the old pointer, so the icon has to keep its sphere
    // node when an item is set.
    on_board->set_item(rolled);
    icon->set_item(rolled);
    EXPECT_EQ(on_board->sprite_3d()->texture, rolled->ball_texture);
    EXPECT_EQ(icon_sphere->texture, rolled->ball_texture);
}

TEST(ItemPicture, APegShowsOnePictureInTheEditorAndOnTheBoard) {
    BoardActorsStage board;
    for (const char* id : {"peg.empty", "peg.bell", "peg.coil"}) {
        auto item = std::make_shared<game::PegItem>();
        item->catalog_id = id;
        auto* peg = board.host->make_child<game::Peg>();
        // The empty peg is among the ids: it too must have a picture and not a null texture.
        peg->set_peg_item(item);
        ASSERT_NE(peg->sprite()->texture, nullptr) << id;
        EXPECT_EQ(peg->sprite()->texture, game::ItemPicture::peg(*item)) << id;
        EXPECT_TRUE(same_drawing(peg->sprite()->texture, icon_of(board, item)->picture())) << id;
    }
}

TEST(ItemPicture, RelicsAndBucketsWithoutArtGetAPictureOfTheirOwn) {
    BoardActorsStage board;
    auto relic = std::make_shared<game::RelicItem>();
    relic->catalog_id = "relic.horseshoe";
    const eng::TextureRef badge = game::ItemPicture::icon(relic.get());
    ASSERT_NE(badge, nullptr);
    auto another = std::make_shared<game::RelicItem>();
    another->catalog_id = "relic.horseshoe";
    // Two separate items with the same id get the same object, so the cache goes by kind and not
    // by item.
    EXPECT_EQ(game::ItemPicture::icon(another.get()), badge) << "made once per kind";
    EXPECT_EQ(icon_of(board, relic)->picture(), badge);
    // The badge for this kind is already cached by now, so the item's own art has to be looked at
    // before the cache.
    relic->relic_texture = std::make_shared<eng::Texture>(16, 16);
    EXPECT_EQ(game::ItemPicture::icon(relic.get()), relic->relic_texture) << "art a definition ships wins";

    auto bucket = std::make_shared<game::BucketItem>();
    auto plain = std::make_shared<game::BucketItem>();
    plain->catalog_id = "bucket.some_other_value";
    // One card has no id and the other an unusual one, yet both carry no rules and fall into one
    // grade. The picture therefore depends on the grade and not on the id.
    EXPECT_EQ(game::ItemPicture::icon(bucket.get()), game::ItemPicture::icon(plain.get()))
        << "two plain cards of one grade share their picture";
    auto empty = std::make_shared<game::BucketItem>();
    // The id alone marks this item as the empty slot here; its empty_bucket flag is not set.
    empty->catalog_id = "bucket.empty";
    EXPECT_NE(game::ItemPicture::icon(empty.get()), game::ItemPicture::icon(bucket.get()))
        << "the empty slot is not a card";
    EXPECT_EQ(game::ItemPicture::icon(nullptr), nullptr);
    // A plain Item is none of the known kinds and gets null, as a null item does. The temporary
    // lives until the whole check is done, so the raw pointer is valid during the call.
    EXPECT_EQ(game::ItemPicture::icon(std::make_shared<game::Item>().get()), nullptr);
}

}  // namespace
