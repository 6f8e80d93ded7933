/*
 * Runs the bag screen and the standalone shop screen on a test stage and checks what they show and
 * which requests they raise. A test builds a context, adjusts the run, and only then opens the
 * scene, which draws from that state. Input is given either by emitting widget signals directly or
 * by mouse events at stage positions. Requests leave the screens over the context's bus, and the
 * fixture's counters record what arrived there.
 */
#include "game/screens/shop/bag_scene.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/margins.h"
#include "game/items/bucket_item.h"
#include "game/screens/shop/inventory_panel.h"
#include "game/screens/shop/shop_main_scene.h"
#include "game/screens/shop/shop_panel.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/shop_item_token.h"
#include "game/screens/widgets/shop_offer_button.h"
#include "tests/support/shop_screen_fixture.h"

namespace {

class BagSceneTest : public test::ShopScreenFixture {
protected:
    // Binds before adding, so the scene enters the stage with the test's context. The stage then
    // owns the scene and the returned pointer is only borrowed. The two frames let it build and
    // lay out before sizes are read.
    game::BagScene* open(const std::shared_ptr<game::GameContext>& context) {
        auto scene = std::make_unique<game::BagScene>();
        scene->bind(context);
        game::BagScene* added = stage.get_root()->add(std::move(scene));
        frames(2);
        return added;
    }
};

TEST_F(BagSceneTest, ShowsEverythingOwnedAndCountsIt) {
    // Five balls are owned and three of them are equipped; the bag's ball list shows all five
    // regardless.
    auto context = make_context(5, 3);
    game::RunState& run = *context->state->run_state;
    run.relic_slots = 3;
    // A bucket in the pool is neither shown nor counted.
    context->state->database->add_item(std::make_shared<game::BucketItem>(), false);
    game::BagScene* bag = open(context);
    game::InventoryPanel& panel = *bag->inventory_panel();
    // The summary counts both relics although one sits in a slot, while the relic grid below lists
    // only the unequipped one.
    EXPECT_EQ(panel.summary_label->get_text(), "Balls 5 | Pegs 3 | Relics 2");
    EXPECT_EQ(panel.balls_grid->get_child_count(), 5);
    EXPECT_EQ(panel.pegs_grid->get_child_count(), 3);
    EXPECT_EQ(panel.relics_grid->get_child_count(), 1) << "only the relic that is not equipped";
    ASSERT_EQ(panel.relic_slots_grid->get_child_count(), 3);
    EXPECT_EQ(panel.relic_slots_grid->get_columns(), 3);
    auto* slot0 = dynamic_cast<game::ShopItemToken*>(panel.relic_slots_grid->get_child(0));
    ASSERT_NE(slot0, nullptr);
    EXPECT_EQ(slot0->item, relics[0]);
    EXPECT_TRUE(slot0->visual_only);
    // Three slots with one relic equipped give one token followed by plain frames, so the cast
    // fails from index 1 on.
    EXPECT_EQ(dynamic_cast<game::ShopItemToken*>(panel.relic_slots_grid->get_child(1)), nullptr);

    auto* listed = dynamic_cast<game::ShopItemToken*>(panel.balls_grid->get_child(0));
    ASSERT_NE(listed, nullptr);
    EXPECT_FALSE(listed->draggable);
    EXPECT_TRUE(listed->tap_enabled);
    EXPECT_EQ(listed->source_kind, "inventory_item");
    EXPECT_GE(listed->get_size().x, game::BagScene::LIST_TOKEN_SIZE.x);
    EXPECT_GE(listed->get_size().y, game::BagScene::LIST_TOKEN_SIZE.y);

    panel.done_button()->pressed.emit();
    EXPECT_EQ(counts.bag_closed, 1);
}

TEST_F(BagSceneTest, SurplusRelicsAreUnequippedBeforeTheSlotsAreDrawn) {
    auto context = make_context();
    game::RunState& run = *context->state->run_state;
    // Two relics are equipped for a single slot. Opening the bag trims the run's own list to the
    // first one, and the other turns up among the unequipped relics.
    run.equipped_relic_ids = {relics[0]->id(), relics[1]->id()};
    run.relic_slots = 1;
    game::BagScene* bag = open(context);
    EXPECT_EQ(run.equipped_relic_ids, (std::vector<std::string>{relics[0]->id()}));
    EXPECT_EQ(bag->inventory_panel()->relic_slots_grid->get_child_count(), 1);
    EXPECT_EQ(bag->inventory_panel()->relics_grid->get_child_count(), 1);

    // No relic equipped: one empty frame per slot.
    run.equipped_relic_ids.clear();
    run.relic_slots = 4;
    bag->refresh();
    // Refreshing replaces the slot widgets, and the old ones wait in the free queue. It is emptied
    // here so that only the four new frames are counted.
    eng::Node::flush_free_queue();
    ASSERT_EQ(bag->inventory_panel()->relic_slots_grid->get_child_count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dynamic_cast<game::ShopItemToken*>(bag->inventory_panel()->relic_slots_grid->get_child(i)),
                  nullptr);
    }
}

TEST_F(BagSceneTest, TapsToggleTheDetailsAndTheInsetsFollowTheViewport) {
    auto context = make_context();
    game::BagScene* bag = open(context);
    auto* first = dynamic_cast<game::ShopItemToken*>(bag->inventory_panel()->balls_grid->get_child(0));
    auto* second = dynamic_cast<game::ShopItemToken*>(bag->inventory_panel()->balls_grid->get_child(1));
    first->tapped.emit(first);
    ASSERT_TRUE(bag->detail_popover()->is_visible());
    EXPECT_EQ(bag->detail_popover()->get_z_index(), game::ItemDetailPopover::LAYER)
        << "above the drag preview";
    EXPECT_TRUE(bag->detail_popover()->show_sell_refund);
    second->tapped.emit(second);
    EXPECT_EQ(bag->detail_popover()->item, balls[1]);
    // A second tap on the same token closes the popover, whereas the tap on a different token
    // above only changed its item.
    second->tapped.emit(second);
    EXPECT_FALSE(bag->detail_popover()->is_visible());
    first->tapped.emit(first);
    // This press lands near the stage corner, away from the tokens, and closes the popover opened
    // just before.
    mouse_press(eng::Vector2(5.0, 5.0));
    mouse_release(eng::Vector2(5.0, 5.0));
    EXPECT_FALSE(bag->detail_popover()->is_visible());

    EXPECT_DOUBLE_EQ(bag->panel_margins()->get_margin(eng::Side::LEFT), 18.0);
    EXPECT_DOUBLE_EQ(bag->panel_margins()->get_margin(eng::Side::TOP), 32.0);
    EXPECT_DOUBLE_EQ(bag->panel_margins()->get_margin(eng::Side::BOTTOM), 24.0);
    // The safe area leaves 10 free at the left, 60 at the top, 10 at the right (800 - 790) and 40
    // at the bottom (1280 - 1240). Each is added to the base margin: 18 + 10 = 28, 32 + 60 = 92
    // and 24 + 40 = 64.
    game::ShopSafeArea::set_source([](const eng::Stage&) { return eng::Rect(10.0, 60.0, 780.0, 1180.0); });
    // The source is replaced first, because it is the size change that makes the margins update;
    // no refresh is called.
    stage.set_visible_size({800.0, 1280.0});
    EXPECT_DOUBLE_EQ(bag->panel_margins()->get_margin(eng::Side::LEFT), 28.0);
    EXPECT_DOUBLE_EQ(bag->panel_margins()->get_margin(eng::Side::TOP), 92.0);
    EXPECT_DOUBLE_EQ(bag->panel_margins()->get_margin(eng::Side::RIGHT), 28.0);
    EXPECT_DOUBLE_EQ(bag->panel_margins()->get_margin(eng::Side::BOTTOM), 64.0);
}

TEST_F(BagSceneTest, TheStandaloneShopIsWiredToTheBus) {
    auto context = make_context(5, 3, 4.0);
    auto scene = std::make_unique<game::ShopMainScene>();
    scene->bind(context);
    game::ShopMainScene* shop = stage.get_root()->add(std::move(scene));
    frames(2);
    game::ShopPanel& panel = *shop->shop_panel();
    EXPECT_TRUE(shop->is_visible());
    EXPECT_TRUE(panel.get_card(0)->is_visible());
    EXPECT_EQ(panel.money_label()->get_text(), "$4");
    EXPECT_TRUE(panel.refresh_button()->is_disabled());

    panel.get_card(1)->picked.emit(1);
    panel.bag_button()->pressed.emit();
    panel.next_button()->pressed.emit();
    // The panel's signal is emitted directly because the refresh button is disabled at $4. This
    // checks the wiring to the bus apart from the button's state.
    panel.refresh_pressed.emit();
    EXPECT_EQ(counts.buys, (std::vector<int64_t>{1}));
    EXPECT_EQ(counts.shop_edit, 1);
    EXPECT_EQ(counts.shop_next, 1);
    EXPECT_EQ(counts.shop_refresh, 1);
}

}  // namespace
