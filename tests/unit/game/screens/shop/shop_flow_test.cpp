#include <gtest/gtest.h>

#include "engine/core/background_file_writer.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/flow/game_flow_controller.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/overlay_controller.h"
#include "game/flow/register_shop_scenes.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_session.h"
#include "game/screens/shop/bag_scene.h"
#include "game/screens/shop/edit_scene.h"
#include "game/screens/shop/shop_panel.h"
#include "game/screens/shop/shop_scene.h"
#include "game/screens/widgets/shop_offer_button.h"
#include "tests/support/flow_state_setup.h"
#include "tests/support/run_flow_fixture.h"
#include "tests/support/scoped_user_dir.h"
#include "tests/support/shop_screen_fixture.h"

namespace {

using FlowState = game::GameState::FlowState;
using EditTab = game::GameState::EditTab;

// A run at its reward choice, with the real flow controller and the shop screens registered.
class ShopFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game::register_shop_scenes(harness.stage.scenes()));
        flow = harness.root()->make_child<game::GameFlowController>();
        router = flow->make_child<game::MainSceneRouter>();
        auto* overlays = flow->make_child<game::OverlayController>();
        flow->bind(context, router, overlays);
        state.roll_starting_balls();
        state.confirm_starting_balls();
        state.roll_rewards();
        test::put_flow_state(state, FlowState::REWARD);
    }
    void TearDown() override { test::ShopScreenFixture::unregister_shop_scene_ops(); }

    test::ScopedUserDir user;
    test::RunFlowStage harness{true, false};
    std::shared_ptr<game::GameContext> context = std::make_shared<game::GameContext>();
    game::GameState& state = *context->state;
    game::GameFlowController* flow = nullptr;
    game::MainSceneRouter* router = nullptr;
};

// The run flow with the real shop screen: after the reward choice the shop opens on its tab,
// buys and refreshes go through the flow and the screen shows their outcome.
TEST_F(ShopFlow, TheRewardChoiceLeadsToTheShopScreen) {
    state.last_edit_tab = EditTab::RELICS;

    context->bus->reward_picked.emit(0);
    harness.frame();
    auto* shop = dynamic_cast<game::ShopScene*>(router->get_current_shop());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->get_context(), context);
    game::EditScene* scene = shop->edit_scene();
    EXPECT_TRUE(scene->is_bound());
    EXPECT_EQ(state.flow_state(), FlowState::SHOP);
    EXPECT_EQ(state.last_edit_tab, EditTab::SHOP);
    ASSERT_TRUE(scene->shop_panel()->is_visible());
    ASSERT_EQ(state.shop_session->offer_items.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(scene->shop_panel()->get_card(i)->is_visible()) << i;
    }

    // A buy the player can pay goes through the flow and the card then shows "Sold".
    state.run_state->wallet_cash = 500.0;
    scene->refresh_current_tab();
    const size_t owned = state.run_state->item_pool.size();
    scene->shop_panel()->get_card(0)->picked.emit(0);
    EXPECT_EQ(state.run_state->item_pool.size(), owned + 1);
    EXPECT_TRUE(state.shop_session->is_offer_sold(0));
    EXPECT_EQ(scene->shop_panel()->get_card(0)->cost_label()->get_text(), "Sold");

    // Refresh: paid, doubled, new offers shown with the list at the top.
    const double cost = state.shop_session->refresh_cost;
    scene->refresh_button()->pressed.emit();
    EXPECT_DOUBLE_EQ(state.shop_session->refresh_cost, cost * 2.0);
    EXPECT_FALSE(state.shop_session->is_offer_sold(0));
    EXPECT_NE(scene->shop_panel()->get_card(0)->cost_label()->get_text(), "Sold");

    // Done starts the next round on a new play screen.
    scene->done_button()->pressed.emit();
    harness.frame();
    auto* board = dynamic_cast<test::RunFlowFakeScene*>(router->get_current_board());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->get_name(), "FakeBoard");
}

// The bag view is reached from the shop only, and closing it returns to the same offers.
TEST_F(ShopFlow, TheBagOpensFromTheShopAndClosesBackToTheSameOffers) {
    context->bus->reward_skipped.emit();
    harness.frame();
    ASSERT_EQ(state.flow_state(), FlowState::SHOP);
    const game::ItemRef first_offer = state.shop_session->get_offer(0);

    // Outside the shop the request is ignored.
    test::put_flow_state(state, FlowState::REWARD);
    context->bus->shop_bag_requested.emit();
    EXPECT_EQ(dynamic_cast<game::BagScene*>(router->get_current_board()), nullptr);
    test::put_flow_state(state, FlowState::SHOP);

    context->bus->shop_bag_requested.emit();
    harness.frame();
    EXPECT_EQ(state.flow_state(), FlowState::BAG);
    auto* bag = dynamic_cast<game::BagScene*>(router->get_current_board());
    ASSERT_NE(bag, nullptr);

    // Closing the bag is a save point of its own.
    const std::string save_path = eng::Paths::user_path(game::RunSaveService::SAVE_PATH);
    eng::Files::remove_file(save_path);
    context->bus->bag_closed.emit();
    harness.frame();
    EXPECT_EQ(state.flow_state(), FlowState::SHOP);
    EXPECT_NE(dynamic_cast<game::ShopScene*>(router->get_current_shop()), nullptr);
    EXPECT_EQ(state.shop_session->get_offer(0), first_offer);
    eng::BackgroundFileWriter::flush_all();
    EXPECT_TRUE(eng::Files::exists(save_path));
}

}  // namespace
