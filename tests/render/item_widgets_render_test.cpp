/*
 * Draws the reward slot, the shop offer card and the item popover on a plain backdrop, then checks
 * them twice: through what the widgets report and by counting pixels near known colours in the
 * captured frame. The first test builds the whole tree anew for each locale, while the second puts
 * two popovers on one backdrop and captures them together. Frames are run between the steps, and
 * the pixel checks come after the capture, since they read the captured frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/ui/widget.h"
#include "game/items/ball_item.h"
#include "game/items/relic_item.h"
#include "game/run/items_database.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/roll_slot.h"
#include "game/screens/widgets/shop_offer_button.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

using ItemWidgetsShot = test::FrontDoorScreenShotTest;

/// The warm table colour the reward and shop screens sit on.
class ItemWidgetsBackdrop : public eng::Widget {
public:
    void draw(eng::DrawList& list) override {
        list.draw_rect(eng::Rect(0, 0, 720, 1280), eng::Color(0.16f, 0.11f, 0.20f, 1.0f));
        // Drawn second, so it covers the lower half (y 640 to 1280) of the full-canvas rectangle
        // above.
        list.draw_rect(eng::Rect(0, 640, 720, 640), eng::Color(0.10f, 0.08f, 0.14f, 1.0f));
    }
};

// Each call builds a new ball, so the three widgets that show it share no item object. The
// popover's expected counts follow from these fields: two tags give 2 chips, and two keyword ids
// plus the imperishable charges give 3 keyword cards. Change a field here and those counts change
// too.
std::shared_ptr<game::BallItem> sample_ball() {
    auto ball = std::make_shared<game::BallItem>();
    ball->display_name = "Standard Ball";
    ball->description_key = "item.ball.standard.desc";
    ball->rarity = game::Item::Rarity::EPIC;
    ball->shop_cost = 12;
    ball->initial_imperishable_charges = 2;
    ball->keyword_ids = {"regeneration", "isolated"};
    ball->tags = {game::Item::Tag::MONEY, game::Item::Tag::SPACE};
    ball->level = 2;
    return ball;
}

// Look at item_widgets_en.png and item_widgets_zh.png after a change: a revealed reward card
// (selected), an offer card and the detail popover under the reward card.
TEST_F(ItemWidgetsShot, RewardCardOfferCardAndPopoverInBothLanguages) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        // Drops the previous pass's tree before the locale changes, so the widgets below are all
        // built under the new locale. Pointers into the old tree end with their pass.
        _stage.reset();
        eng::Translation::instance().set_locale(locale);
        auto* root = stage().get_root()->make_child<ItemWidgetsBackdrop>();
        root->set_rect(eng::Rect(0, 0, 720, 1280));

        auto* reward = root->make_child<game::RollSlot>();
        reward->set_rect(eng::Rect(30, 40, 300, 420));
        reward->index = 0;
        reward->set_text_sizes(28, 24, 16);
        reward->prepare_for_deal();
        // The deal starts at (360, 1200), low on the canvas and centred, and has 30 frames before
        // the spin begins. The spin then gets 60 more before the slot is selected and later
        // expected to be face up.
        reward->deal_in({360, 1200}, 0.0);
        run_frames(30);
        reward->spin_to(sample_ball());
        run_frames(60);
        reward->set_selected(true);

        auto* offer = root->make_child<game::ShopOfferButton>();
        offer->set_rect(eng::Rect(370, 40, 320, 420));
        run_frames(1);
        offer->set_item(sample_ball());
        offer->set_buy_state(static_cast<int>(game::ShopOfferButton::BuyState::AFFORDABLE));

        auto* popover = root->make_child<game::ItemDetailPopover>();
        run_frames(1);
        // Anchored to the reward's rectangle as it is at this moment, after the deal and the spin,
        // with the full canvas as the bounds.
        popover->show_for(sample_ball(), reward->get_global_rect(), eng::Rect(0, 0, 720, 1280));
        run_frames(3);
        EXPECT_TRUE(popover->is_visible());
        EXPECT_TRUE(reward->is_face_up());
        EXPECT_EQ(popover->tag_chip_count(), 2);
        EXPECT_EQ(popover->keyword_card_count(), 3);  // imperishable, regeneration, isolated
        capture(std::string("item_widgets_") + locale);
        // Both cards on their cream paper, and the popover's title and body text on its panel.
        const test::FramePixels shot = frame();
        const eng::Color paper = eng::Color::from_html("#fcf2db");
        // The casts give both list elements one type, which a braced list in a range-for needs.
        for (const eng::Widget* card :
             {static_cast<eng::Widget*>(reward), static_cast<eng::Widget*>(offer)}) {
            const eng::Rect box = card->get_global_rect();
            // Over half of the card must be paper: at the reward's set size of 300 by 420 that is
            // more than 63000 pixels.
            EXPECT_GT(shot.count_near(box, paper), int(box.size.x * box.size.y * 0.5)) << "a card's paper";
        }
        const eng::Rect popover_box = popover->get_global_rect();
        EXPECT_GT(shot.count_near(popover_box, eng::Color::from_html("#d49bff")), 300)
            << "the popover's title";
        EXPECT_GT(shot.count_near(popover_box, eng::Color::from_html("#dbe6fa")), 300)
            << "the popover's text";
    }
}

// Look at shipped_keyword_cards.png after a change: the popovers of two shipped items list the
// cards of the keywords their texts use.
TEST_F(ItemWidgetsShot, ShippedItemsExplainTheirKeywordsInThePopover) {
    // Set explicitly because the translation instance is shared and the loop in the test above
    // ends on "zh".
    eng::Translation::instance().set_locale("en");
    auto* root = stage().get_root()->make_child<ItemWidgetsBackdrop>();
    root->set_rect(eng::Rect(0, 0, 720, 1280));
    // One popover to show: the item's definition, the rectangle it is anchored to, and the keyword
    // cards expected. The anchors sit at y 20 and y 660, one in each half of the canvas, as both
    // popovers stay on the root for the single capture.
    struct Shown {
        const char* path;
        eng::Rect anchor;
        int cards;
    };
    for (const Shown& shown : {Shown{"items/relic/lone_star/lone_star.json", eng::Rect(40, 20, 200, 40), 3},
                               Shown{"items/peg/mitosis/mitosis.json", eng::Rect(40, 660, 200, 40), 2}}) {
        const game::ItemRef item = game::ItemsDatabase::load_definition(shown.path);
        // A definition that fails to load ends the test here, before the popover is given a null
        // item.
        ASSERT_NE(item, nullptr) << shown.path;
        auto* popover = root->make_child<game::ItemDetailPopover>();
        run_frames(1);
        popover->show_for(item, shown.anchor, eng::Rect(0, 0, 720, 1280));
        run_frames(3);
        EXPECT_EQ(popover->keyword_card_count(), shown.cards) << shown.path;
    }
    capture("shipped_keyword_cards");
}

}  // namespace
