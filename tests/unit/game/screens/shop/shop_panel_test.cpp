/*
 * Drives the shop panel through its embedded and standalone forms, feeding it made-up offers and
 * simulated mouse input. Sold flags, the wallet and the prices are handed over by refresh_offers,
 * and the tests read the outcome back from the cards, labels and scroll position. A buy leaves the
 * panel through the listener given to listen_to_offers, so the drag test can tell a click from a
 * scroll by what that listener received. Frames are run between steps because some state, such as
 * the buy lock after a scroll and the refresh animation, changes only as frames pass.
 */
#include "game/screens/shop/shop_panel.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/screens/shop/refresh_icon.h"
#include "game/screens/widgets/shop_offer_button.h"
#include "tests/support/shop_screen_fixture.h"

namespace {

using BuyState = game::ShopOfferButton::BuyState;

class ShopPanelTest : public test::ShopScreenFixture {
protected:
    /// The embedded list in a 684 x 600 area, filled with `count` offers costing 7 each.
    game::ShopPanel* embedded_list(int count) {
        // The area covers y 200 to 800. The drag test relies on this: its last press at y 1000 has
        // to land outside the list.
        auto* area = stage.get_root()->make_child<eng::Widget>("Area");
        area->set_rect(eng::Rect(18.0, 200.0, 684.0, 600.0));
        game::ShopPanel* panel = area->add(std::make_unique<game::ShopPanel>(true));
        frames(1);
        // The empty sold list leaves every offer unsold, and a wallet of 100 pays for each price
        // of 7, so these cards start out buyable.
        panel->refresh_offers(offers(count), {}, 100.0, std::vector<double>(static_cast<size_t>(count), 7.0));
        frames(1);
        return panel;
    }
    static std::vector<std::shared_ptr<game::Item>> offers(int count) {
        std::vector<std::shared_ptr<game::Item>> items;
        for (int i = 0; i < count; ++i) {
            auto ball = std::make_shared<game::BallItem>();
            ball->display_name = "Offer " + std::to_string(i);
            ball->shop_cost = 7;
            items.push_back(ball);
        }
        return items;
    }
};

TEST_F(ShopPanelTest, CardsShowSoldFreePricedAndUnaffordableOffers) {
    game::ShopPanel* panel = embedded_list(0);
    // The prices passed here decide the card texts, not the items' own shop_cost of 7. With a
    // wallet of 10, 0.2 loses its fraction and reads "Free", 7.9 reads "$7" and 30 is out of
    // reach. Card 0 would be affordable at 7, so only its sold flag blocks it.
    panel->refresh_offers(offers(4), {true, false, false, false}, 10.0, {7.0, 0.2, 7.9, 30.0});
    struct Case {
        const char* text;
        bool buyable;
    };
    const Case expected[] = {{"Sold", false}, {"Free", true}, {"$7", true}, {"$30", false}};
    for (int i = 0; i < 4; ++i) {
        game::ShopOfferButton* card = panel->get_card(i);
        EXPECT_TRUE(card->is_visible()) << i;
        EXPECT_EQ(card->cost_label()->get_text(), expected[i].text) << i;
        EXPECT_EQ(card->is_buy_enabled(), expected[i].buyable) << i;
    }
    EXPECT_FLOAT_EQ(panel->get_card(3)->buy_background_alpha(), game::ShopOfferButton::UNAFFORDABLE_ALPHA);
    // A card without an offer still exists and is hidden, so get_card(4) can be asked about it.
    EXPECT_FALSE(panel->get_card(4)->is_visible());
    EXPECT_EQ(panel->money_label()->get_text(), "$10");

    // More offers than cards make more cards, bound to their indices.
    panel->refresh_offers(offers(8), {}, 10.0, std::vector<double>(8, 1.0));
    ASSERT_EQ(panel->get_card_count(), 8);
    EXPECT_EQ(panel->get_card(7)->index, 7);
    int64_t picked = -1;
    panel->listen_to_offers({panel->id(), [&](int64_t index) { picked = index; }, nullptr});
    // Emitting the card's signal directly skips the pointer handling, so this checks only the
    // wiring from card to listener.
    panel->get_card(7)->picked.emit(7);
    EXPECT_EQ(picked, 7);

    // Read-only: nothing can be bought, whatever the wallet says.
    panel->set_read_only(true);
    // Both prices are within the wallet of 100, and one is zero, so only the read-only flag can
    // disable them. Going from 8 offers to 2 also has to hide the cards left over.
    panel->refresh_offers(offers(2), {}, 100.0, {1.0, 0.0});
    EXPECT_FALSE(panel->get_card(0)->is_buy_enabled());
    EXPECT_FALSE(panel->get_card(1)->is_buy_enabled());
    EXPECT_FALSE(panel->get_card(2)->is_visible());
}

TEST_F(ShopPanelTest, ANinePixelDragStillBuysAndATenPixelDragScrollsInstead) {
    game::ShopPanel* panel = embedded_list(8);
    std::vector<int64_t> picked;
    panel->listen_to_offers({panel->id(), [&](int64_t index) { picked.push_back(index); }, nullptr});
    // The drags below scroll by up to 16 px. With less room than that, the end of the list would
    // clamp them and the exact offsets would fail.
    ASSERT_GT(panel->scroll_view()->get_max_scroll().y, 20.0);

    // Taken once and used for both gestures, which works because the first one leaves the list
    // unscrolled.
    const eng::Vector2 buy = centre_of(panel->get_card(2)->buy_button());
    mouse_press(buy);
    mouse_drag_to(buy + eng::Vector2(0.0, -9.0), 3);
    EXPECT_FALSE(panel->is_drag_scroll_active());
    mouse_release(buy + eng::Vector2(0.0, -9.0));
    EXPECT_EQ(picked, (std::vector<int64_t>{2}));
    EXPECT_DOUBLE_EQ(panel->scroll_view()->get_scroll().y, 0.0);
    frames(1);

    // From 10 px the list follows the pointer, the whole way since the press.
    mouse_press(buy);
    mouse_drag_to(buy + eng::Vector2(0.0, -4.0), 1);
    EXPECT_DOUBLE_EQ(panel->scroll_view()->get_scroll().y, 0.0);
    mouse_drag_to(buy + eng::Vector2(0.0, -10.0), 1);
    EXPECT_TRUE(panel->is_drag_scroll_active());
    // The offset is 10 and not 6, so the 4 px moved before the threshold are included.
    EXPECT_DOUBLE_EQ(panel->scroll_view()->get_scroll().y, 10.0);
    mouse_drag_to(buy + eng::Vector2(0.0, -16.4), 1);
    // A drag of 16.4 px scrolls 16, as the offset stays on whole pixels.
    EXPECT_DOUBLE_EQ(panel->scroll_view()->get_scroll().y, 16.0);
    mouse_drag_to(buy + eng::Vector2(0.0, -10.0), 1);
    EXPECT_DOUBLE_EQ(panel->scroll_view()->get_scroll().y, 10.0);
    mouse_release(buy + eng::Vector2(0.0, -10.0));
    EXPECT_EQ(picked.size(), 1u) << "the release that ends a scroll never buys";
    // The pointer was on card 2, yet card 0 is locked too: the hold covers the list, not just the
    // pressed card.
    EXPECT_FALSE(panel->get_card(0)->is_buy_enabled()) << "held back until the frame ends";
    frames(1);
    EXPECT_TRUE(panel->get_card(0)->is_buy_enabled());
    EXPECT_FALSE(panel->get_card(2)->buy_button()->is_pressing());

    // A press outside the list starts nothing.
    mouse_press(eng::Vector2(360.0, 1000.0));
    EXPECT_FALSE(panel->is_drag_scroll_pressed());
    mouse_release(eng::Vector2(360.0, 1000.0));
}

TEST_F(ShopPanelTest, TheStandaloneFormHasItsHeaderActionsAndLayout) {
    game::ShopPanel* panel = stage.get_root()->add(std::make_unique<game::ShopPanel>(false));
    frames(1);
    panel->refresh_offers(offers(6), {}, 12.0, std::vector<double>(6, 3.0));
    frames(1);
    const eng::Rect card = panel->card_root()->get_global_rect();
    EXPECT_DOUBLE_EQ(card.size.x, game::ShopPanel::DESIGN_WIDTH);
    EXPECT_DOUBLE_EQ(card.position.x, 24.0);
    EXPECT_LE(card.size.y, 1280.0 - 2.0 * game::ShopPanel::BLEED);
    // The card is centred on half the 1280 height, with half a pixel of tolerance.
    EXPECT_NEAR(card.position.y + card.size.y / 2.0, 640.0, 0.5);
    EXPECT_EQ(panel->money_label()->get_text(), "$12");
    EXPECT_EQ(panel->bag_button()->get_text(), "BAG");
    EXPECT_EQ(panel->next_button()->get_text(), "NEXT_ROUND");

    panel->refresh_actions(false, 20.0, false);
    EXPECT_EQ(panel->refresh_cost_label()->get_text(), "$20");
    EXPECT_FLOAT_EQ(panel->refresh_cost_label()->get_tint().a, game::ShopPanel::COST_DIM_ALPHA);
    EXPECT_TRUE(panel->refresh_button()->is_disabled());
    EXPECT_TRUE(panel->next_button()->is_disabled());

    int refreshes = 0;
    panel->refresh_pressed.connect([&] { ++refreshes; });
    // The call before left the button disabled, so it must be enabled again before the click can
    // count.
    panel->refresh_actions(true, 5.0, true);
    EXPECT_FALSE(panel->next_button()->is_disabled());
    mouse_press(centre_of(panel->refresh_button()));
    mouse_release(centre_of(panel->refresh_button()));
    EXPECT_EQ(refreshes, 1);
    // These frame counts bound the animation: it must still be running after 5 frames and be back
    // at its exact rest values after 45.
    frames(5);
    EXPECT_GT(panel->refresh_icon()->get_rotation(), 0.0);
    EXPECT_LT(panel->offers_grid()->get_scale().x, 1.0);
    frames(40);
    EXPECT_DOUBLE_EQ(panel->refresh_icon()->get_rotation(), 0.0);
    EXPECT_DOUBLE_EQ(panel->offers_grid()->get_scale().x, 1.0);
    EXPECT_FLOAT_EQ(panel->offers_grid()->get_tint().a, 1.0f);
}

}  // namespace
