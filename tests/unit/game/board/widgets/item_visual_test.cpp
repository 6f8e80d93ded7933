/*
 * Checks which parts an item widget shows for each kind of item, and how it sizes its ball from
 * its own rectangle. One widget is taken through several items in a row, so the parts of the item
 * before must be hidden again. The stage owns the widget once it is added, and the tests keep a
 * plain pointer to it.
 */
#include "game/board/widgets/item_visual.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture.h"
#include "engine/scene/stage.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"

namespace {

using game::ItemVisual;

TEST(ItemVisual, ItemSetBeforeReadyIsShownOnReadyAndKindsPickTheirParts) {
    eng::Stage stage;
    auto owned = std::make_unique<ItemVisual>();
    ItemVisual* visual = owned.get();
    auto ball = std::make_shared<game::BallItem>();
    ball->is_3d = true;
    visual->set_item(ball);
    // Not in a stage yet, so no ball may show. Joining the stage below makes the widget ready, and
    // the item must then appear without a second set_item.
    EXPECT_FALSE(visual->is_ball_shown());
    stage.get_root()->add_child(std::move(owned));
    ASSERT_TRUE(visual->is_ready());
    EXPECT_TRUE(visual->is_rolling_ball_shown());
    EXPECT_TRUE(visual->is_border_shown());

    // The same item is changed and set again, so setting an unchanged pointer must still read its
    // flags anew.
    ball->hide_border = true;
    visual->set_item(ball);
    EXPECT_FALSE(visual->is_border_shown());

    auto flat = std::make_shared<game::BallItem>();
    flat->ball_texture = std::make_shared<eng::Texture>(90, 60);
    visual->set_item(flat);
    EXPECT_TRUE(visual->is_ball_shown());
    EXPECT_FALSE(visual->is_rolling_ball_shown());
    EXPECT_DOUBLE_EQ(visual->flat_sprite_scale(), 0.5);

    auto relic = std::make_shared<game::RelicItem>();
    relic->relic_texture = std::make_shared<eng::Texture>(8, 8);
    visual->set_item(relic);
    EXPECT_FALSE(visual->is_ball_shown());
    EXPECT_TRUE(visual->is_icon_shown());
    EXPECT_EQ(visual->icon_texture(), relic->relic_texture);

    visual->set_item(std::make_shared<game::Item>());  // none of the four kinds
    EXPECT_FALSE(visual->is_ball_shown());
    EXPECT_FALSE(visual->is_icon_shown());
    EXPECT_EQ(visual->icon_texture(), nullptr);
}

TEST(ItemVisual, BallDiameterFollowsTheShorterSideUpToTheScaleCap) {
    eng::Stage stage;
    auto* visual = stage.get_root()->add(std::make_unique<ItemVisual>());
    visual->set_item(std::make_shared<game::BallItem>());
    struct Case {
        eng::Vector2 size;
        eng::Vector2 minimum;
        double diameter;
    };
    // Below the cap the diameter is the shorter side less 12: 86 gives 74 and 60 gives 48. A side
    // of 10 would give -2 and is held at 1.
    const Case cases[] = {
        {{86, 86}, {}, 74.0},
        {{300, 300}, {}, 99.0},
        {{120, 0}, {60, 60}, 48.0},  // a zero side lays out on the minimum size
        {{10, 10}, {}, 1.0},         // never below one pixel
    };
    for (const Case& c : cases) {
        visual->set_min_size(c.minimum);
        visual->set_size(c.size);
        visual->set_item(visual->get_item());
        EXPECT_NEAR(visual->ball_diameter(), c.diameter, 1e-9) << c.size.x << "x" << c.size.y;
    }
}

}  // namespace
