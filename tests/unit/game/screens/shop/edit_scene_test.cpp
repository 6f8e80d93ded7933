/*
 * Drives the loadout editor through its tabs, drags, taps and buttons, both over the board and as
 * part of the shop. A test builds a context, opens the scene on the test stage, sends pointer
 * events or emits signals, and then compares three things: the run's data, the widgets, and the
 * fixture's counters of bus requests. Drops rebuild the panels, so tokens are looked up again
 * after each change instead of being kept. Frames are run between steps where the scene has to
 * catch up with the input before it is inspected.
 */
#include "game/screens/shop/edit_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/screens/loadout/ball_edit_panel.h"
#include "game/screens/loadout/loadout_editor_controller.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/peg_edit_panel.h"
#include "game/screens/loadout/relic_edit_panel.h"
#include "game/screens/shop/sell_drop_zone.h"
#include "game/screens/shop/shop_panel.h"
#include "game/screens/shop/shop_scene.h"
#include "game/screens/shop/shop_screen_style.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/shop_item_token.h"
#include "game/screens/widgets/shop_offer_button.h"
#include "tests/support/shop_screen_fixture.h"

namespace {

using EditTab = game::GameState::EditTab;
using FlowState = game::GameState::FlowState;

class EditSceneTest : public test::ShopScreenFixture {
protected:
    // The shop mode is fixed at construction and decides which request Done raises and whether
    // offers can be bought. Binding comes before adding, since a scene that enters the stage
    // unbound creates a context of its own.
    game::EditScene* open(const std::shared_ptr<game::GameContext>& context, bool shop_mode = false) {
        auto scene = std::make_unique<game::EditScene>(shop_mode);
        scene->bind(context);
        game::EditScene* added = stage.get_root()->add(std::move(scene));
        frames(2);
        return added;
    }
    // Gives null when the child at that index is an empty slot and not a token, so use it only
    // where a token is expected or check the result.
    static game::ShopItemToken* token(const eng::Node* grid, int index) {
        return dynamic_cast<game::ShopItemToken*>(grid->get_child(index));
    }
    game::RunState& run(const std::shared_ptr<game::GameContext>& context) {
        return *context->state->run_state;
    }
    /// Global position of peg slot `slot` on the miniature board.
    static eng::Vector2 peg_slot(const game::PegEditPanel& panel, int slot) {
        // Slot positions are local to the board area, so they go through its global transform
        // before they can serve as pointer targets.
        return panel.board_area->get_global_transform().xform(
            panel.slot_positions[static_cast<size_t>(slot)]);
    }
};

TEST_F(EditSceneTest, MainPanelFitsTheSafeArea) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    const eng::Rect panel = scene->main_panel()->get_global_rect();
    // On a 720 by 1280 stage the width is the limit: 720 - 36 = 684, and 684 * 1280 / 720 = 1216.
    // The usable height is 1280 - 36 = 1244, so the spare 28 is split and the top lies at 18 + 14
    // = 32.
    EXPECT_DOUBLE_EQ(panel.position.x, 18.0);
    EXPECT_DOUBLE_EQ(panel.position.y, 32.0);
    EXPECT_DOUBLE_EQ(panel.size.x, 684.0);
    EXPECT_DOUBLE_EQ(panel.size.y, 1216.0);

    // A wider viewport with a notch of 88 at the top and a home bar of 34: the panel keeps
    // 720:1280 inside the insets and centres in the spare width, as soon as the size changes.
    game::ShopSafeArea::set_source([](const eng::Stage&) { return eng::Rect(0.0, 88.0, 800.0, 1158.0); });
    stage.set_visible_size({800.0, 1280.0});
    const eng::Rect notched = scene->main_panel()->get_global_rect();
    // Here the height is the limit: 1280 - 88 - 34 - 36 = 1122, which gives a width of 631.125. Of
    // the usable 764 the rest is halved, so the left edge lies at 18 + 66.4375 = 84.4375.
    const double usable_w = 800.0 - 36.0;
    const double usable_h = 1280.0 - 88.0 - 34.0 - 36.0;
    EXPECT_NEAR(notched.size.x, usable_h * 720.0 / 1280.0, 1e-9);
    EXPECT_NEAR(notched.size.y, usable_h, 1e-9);
    EXPECT_NEAR(notched.position.x, 18.0 + (usable_w - notched.size.x) / 2.0, 1e-9);
    EXPECT_NEAR(notched.position.y, 88.0 + 18.0, 1e-9);
}

TEST_F(EditSceneTest, TabsSetHintsButtonsAndTheFlowState) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    // Opened without shop mode, the editor itself moves the flow to SHOP_EDIT.
    EXPECT_EQ(context->state->flow_state(), FlowState::SHOP_EDIT);
    EXPECT_TRUE(scene->ball_edit_panel()->is_visible());
    EXPECT_EQ(scene->hint_label()->get_text(), "HINT_DRAG_BALLS");
    EXPECT_EQ(scene->money_label()->get_text(), "$20");
    EXPECT_FALSE(scene->refresh_slot()->is_visible());
    // The button of the shown tab is the disabled one, so the current tab cannot be pressed again.
    EXPECT_TRUE(scene->tab_button(0)->is_disabled());
    EXPECT_FALSE(scene->tab_button(1)->is_disabled());

    struct Case {
        EditTab tab;
        const char* hint;
    };
    for (const Case& c : {Case{EditTab::PEGS, "HINT_DRAG_PEGS"}, Case{EditTab::RELICS, "HINT_DRAG_RELICS"},
                          Case{EditTab::SHOP, "HINT_SHOP_LOOK_ONLY"}}) {
        // The enum value doubles as the button index, so the order of the tab buttons must match
        // EditTab.
        scene->tab_button(static_cast<int>(c.tab))->pressed.emit();
        EXPECT_EQ(context->state->last_edit_tab, c.tab);
        EXPECT_EQ(scene->hint_label()->get_text(), c.hint);
        for (int i = 0; i < game::EditScene::TAB_COUNT; ++i) {
            EXPECT_EQ(scene->tab_button(i)->is_disabled(), i == static_cast<int>(c.tab))
                << c.hint << " " << i;
            // The shown tab looks selected, not greyed out; the others look alike.
            const eng::Color fill = scene->tab_button(i)->get_style(eng::Button::State::DISABLED).bg_color;
            // Both styles are compared because the shown tab is drawn in its disabled style; that
            // style must carry the same amber as the normal one.
            const eng::Color normal = scene->tab_button(i)->get_style(eng::Button::State::NORMAL).bg_color;
            if (i == static_cast<int>(c.tab)) {
                EXPECT_EQ(normal, game::ShopScreenStyle::AMBER) << c.hint << " " << i;
                EXPECT_EQ(fill, normal) << c.hint << " " << i;
            } else {
                EXPECT_EQ(normal, game::ShopScreenStyle::CREAM) << c.hint << " " << i;
            }
        }
    }
    // Over the board the shop tab shows the offers read-only, with the refresh disabled and dimmed.
    EXPECT_TRUE(scene->shop_panel()->is_visible());
    EXPECT_TRUE(scene->refresh_slot()->is_visible());
    // The run holds $20 and a refresh costs $5, so it is the look-only mode and not the price that
    // disables the button.
    EXPECT_TRUE(scene->refresh_button()->is_disabled());
    EXPECT_FLOAT_EQ(scene->refresh_button()->get_tint().a, game::EditScene::REFRESH_DISABLED_ALPHA);
    ASSERT_NE(scene->shop_panel()->get_card(0), nullptr);
    EXPECT_FALSE(scene->shop_panel()->get_card(0)->is_buy_enabled());
    EXPECT_EQ(scene->refresh_cost_label()->get_text(), "$5");
    EXPECT_FALSE(scene->shop_panel()->empty_note()->is_visible()) << "the last shop's offers are there";
    EXPECT_EQ(context->state->flow_state(), FlowState::SHOP_EDIT);

    // Any other tab value shows the balls.
    scene->show_tab(9);
    EXPECT_TRUE(scene->ball_edit_panel()->is_visible());
}

// Before the run's first shop the tab over the board has no offers to show: it says why, in the
// list's place, rather than stand as an empty page asking for a buy button.
TEST_F(EditSceneTest, OverTheBoardBeforeAnyShopTheShopTabSaysWhyItIsEmpty) {
    auto context = make_context();
    // Items and sold flags are cleared together, before the scene opens, so that it draws from an
    // empty session.
    context->state->shop_session->offer_items.clear();
    context->state->shop_session->offer_sold.clear();
    context->state->last_edit_tab = EditTab::SHOP;
    game::EditScene* scene = open(context);
    EXPECT_EQ(scene->hint_label()->get_text(), "HINT_SHOP_LOOK_ONLY");
    // Visibility on stage also takes the parents into account, which matters once the whole shop
    // panel is hidden by another tab.
    EXPECT_TRUE(scene->shop_panel()->empty_note()->is_visible_on_stage());
    EXPECT_EQ(scene->shop_panel()->empty_note()->get_text(), "SHOP_NO_OFFERS_YET");
    EXPECT_FALSE(scene->shop_panel()->get_card(0)->is_visible());
    // Other tabs take the note away with the shop panel.
    scene->show_tab(static_cast<int>(EditTab::BALLS));
    EXPECT_FALSE(scene->shop_panel()->empty_note()->is_visible_on_stage());
}

TEST_F(EditSceneTest, TheShopOpensOnItsTabAndKeepsTheShopStateOnOtherTabs) {
    auto context = make_context();
    // Starts from a different remembered tab to show that opening the shop overrides it with SHOP.
    context->state->last_edit_tab = EditTab::PEGS;
    auto wrapper = std::make_unique<game::ShopScene>();
    wrapper->bind(context);
    game::ShopScene* shop = stage.get_root()->add(std::move(wrapper));
    shop->show_main();
    frames(2);
    game::EditScene* scene = shop->edit_scene();
    EXPECT_EQ(context->state->flow_state(), FlowState::SHOP);
    EXPECT_EQ(context->state->last_edit_tab, EditTab::SHOP);
    EXPECT_TRUE(scene->shop_panel()->is_visible());
    EXPECT_DOUBLE_EQ(scene->shop_panel()->scroll_view()->get_scroll().y, 0.0);
    // Unlike the view over the board, the shop itself enables the refresh as long as the cash
    // covers it.
    EXPECT_FALSE(scene->refresh_button()->is_disabled());
    EXPECT_TRUE(scene->shop_panel()->get_card(0)->is_visible());
    EXPECT_EQ(scene->hint_label()->get_text(), "HINT_SHOP") << "in the shop the cards are bought";
    EXPECT_FALSE(scene->shop_panel()->empty_note()->is_visible());

    scene->show_tab(static_cast<int>(EditTab::BALLS));
    EXPECT_EQ(context->state->flow_state(), FlowState::SHOP);

    // A buy from the card reaches the bus; the flow's redraw reads the shop again.
    scene->show_tab(static_cast<int>(EditTab::SHOP));
    // Emits the card's own signal with its index; the same index must arrive on the bus as the
    // offer to buy.
    scene->shop_panel()->get_card(2)->picked.emit(2);
    ASSERT_EQ(counts.buys.size(), 1u);
    EXPECT_EQ(counts.buys[0], 2);
    // Changing the wallet directly redraws nothing, so the view is refreshed by hand. With $3
    // against a price of $5 the refresh button then goes off.
    context->state->run_state->wallet_cash = 3.0;
    shop->refresh_current_view();
    EXPECT_EQ(scene->money_label()->get_text(), "$3");
    EXPECT_TRUE(scene->refresh_button()->is_disabled());
}

TEST_F(EditSceneTest, DoneAsksTheBoardOrTheShopAndHonoursTheLock) {
    // One ball is owned and none is equipped.
    auto context = make_context(1, 0);
    game::EditScene* overlay = open(context);
    overlay->set_external_done_locked(true);
    // Emitting the signal bypasses the button's disabled state, so a count of 0 shows that the
    // handler respects the lock as well.
    overlay->done_button()->pressed.emit();
    EXPECT_EQ(counts.edit_done, 0);
    EXPECT_TRUE(overlay->done_button()->is_disabled());
    overlay->set_external_done_locked(false);
    // No ball equipped: Done over the board still closes the editor.
    overlay->done_button()->pressed.emit();
    EXPECT_EQ(counts.edit_done, 1);
    EXPECT_EQ(counts.shop_next, 0);

    // The same button in shop mode asks for the next step of the shop instead, and the editor's
    // own done count stays at 1.
    game::EditScene* in_shop = open(context, true);
    in_shop->done_button()->pressed.emit();
    EXPECT_EQ(counts.shop_next, 1);
    EXPECT_EQ(counts.edit_done, 1);
}

TEST_F(EditSceneTest, DraggingAnEquippedBallReordersAndShowsTheSellZoneMeanwhile) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    // A copy, because the drop reorders the run's list in place of which the old order is needed
    // below.
    const std::vector<std::string> before = run(context).equipped_ball_ids;
    const eng::Grid* row = scene->ball_edit_panel()->equipped_grid;
    const eng::Vector2 from = centre_of(token(row, 0));
    // The target is cast to a plain widget, as only its centre matters and not what the slot
    // holds.
    const eng::Vector2 to = centre_of(dynamic_cast<eng::Widget*>(row->get_child(2)));

    mouse_press(from);
    // The pointer is still held after this move, so the state during the drag can be checked
    // before the release.
    mouse_drag_to(to, 6);
    frames(1);
    ASSERT_TRUE(scene->loadout_editor()->is_dragging());
    // While a ball is dragged, the sell zone takes the place of the Done button; both swap back
    // after the drop.
    EXPECT_TRUE(scene->is_sell_mode_active());
    EXPECT_TRUE(scene->sell_drop_zone()->is_visible());
    EXPECT_FALSE(scene->done_button()->is_visible());
    mouse_release(to);
    frames(1);

    EXPECT_FALSE(scene->loadout_editor()->is_dragging());
    EXPECT_FALSE(scene->sell_drop_zone()->is_visible());
    EXPECT_TRUE(scene->done_button()->is_visible());
    // The ball is taken out and inserted at the target, not swapped: 0, 1, 2 becomes 1, 2, 0,
    // whereas a swap would give 2, 1, 0.
    EXPECT_EQ(run(context).equipped_ball_ids, (std::vector<std::string>{before[1], before[2], before[0]}));
    EXPECT_EQ(counts.loadout_changed, 1);
    // The row was rebuilt in the new order.
    EXPECT_EQ(token(scene->ball_edit_panel()->equipped_grid, 0)->item->id(), before[1]);

    // A drop on its own slot changes nothing and says nothing.
    const eng::Vector2 own = centre_of(token(scene->ball_edit_panel()->equipped_grid, 1));
    mouse_press(own);
    // Moves 30 to the side and back, so that the gesture is a drag and not a tap even though it
    // ends where it began.
    mouse_drag_to(own + eng::Vector2(30.0, 0.0), 3);
    mouse_drag_to(own, 3);
    frames(1);
    mouse_release(own);
    frames(1);
    EXPECT_EQ(counts.loadout_changed, 1);
}

TEST_F(EditSceneTest, DroppingOnTheSellZoneSellsAndPaysTheRefund) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    const std::string sold_id = balls[1]->id();
    const double cash = run(context).wallet_cash;
    // The centre is taken from the Done button before the drag starts, because the sell zone
    // appears in its place and the button is then hidden.
    const eng::Vector2 sell = centre_of(scene->done_button());
    const eng::Vector2 from = centre_of(token(scene->ball_edit_panel()->equipped_grid, 1));
    mouse_press(from);
    // A short move downwards starts the drag without reaching the zone, which separates sell mode
    // from hovering.
    mouse_drag_to(from + eng::Vector2(0.0, 60.0), 3);
    frames(1);
    ASSERT_TRUE(scene->is_sell_mode_active());
    EXPECT_FALSE(scene->is_sell_hovered());
    mouse_drag_to(sell, 4);
    frames(1);
    EXPECT_TRUE(scene->is_sell_hovered());
    EXPECT_EQ(scene->sell_drop_zone()->get_tint(), game::SellDropZone::HOVER_TINT);
    mouse_release(sell);
    frames(1);
    EXPECT_FALSE(scene->is_sell_hovered());
    EXPECT_EQ(scene->sell_drop_zone()->get_tint(), game::SellDropZone::PLAIN_TINT);

    EXPECT_EQ(counts.loadout_changed, 1);
    EXPECT_GT(run(context).wallet_cash, cash);
    // A sale must remove the ball from the equipped ids and from the pool; an id left behind would
    // name an item the run no longer owns.
    EXPECT_EQ(
        std::count(run(context).equipped_ball_ids.begin(), run(context).equipped_ball_ids.end(), sold_id), 0);
    EXPECT_TRUE(std::none_of(run(context).item_pool.begin(), run(context).item_pool.end(),
                             [&](const auto& item) { return item->id() == sold_id; }));
    // The refund is not fixed here. The label is compared with the wallet cut to whole dollars.
    EXPECT_EQ(scene->money_label()->get_text(),
              "$" + std::to_string(static_cast<int64_t>(run(context).wallet_cash)));
    EXPECT_EQ(scene->ball_edit_panel()->equipped_grid->get_child_count(), 4);  // two balls, two empty slots
}

TEST_F(EditSceneTest, TheRunsOnlyBallIsNotSoldAndReturnsHome) {
    // The run owns a single ball and has it equipped, so selling it would leave nothing to play
    // with.
    auto context = make_context(1, 1);
    game::EditScene* scene = open(context);
    const double cash = run(context).wallet_cash;
    mouse_drag(centre_of(token(scene->ball_edit_panel()->equipped_grid, 0)), centre_of(scene->done_button()));
    EXPECT_EQ(counts.loadout_changed, 0);
    EXPECT_DOUBLE_EQ(run(context).wallet_cash, cash);
    ASSERT_EQ(run(context).equipped_ball_ids.size(), 1u);
    // Looked up again after the drop, as the refused sale must leave the ball's token in its old
    // slot.
    game::ShopItemToken* home = token(scene->ball_edit_panel()->equipped_grid, 0);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->item, balls[0]);
    EXPECT_FALSE(scene->sell_drop_zone()->is_visible());
}

TEST_F(EditSceneTest, OnlyTheDraggingFingersLiftEndsTheDrop) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    const eng::Grid* row = scene->ball_edit_panel()->equipped_grid;
    const eng::Vector2 from = centre_of(token(row, 0));
    const eng::Vector2 to = centre_of(dynamic_cast<eng::Widget*>(row->get_child(2)));
    touch(eng::InputEventType::TOUCH_DOWN, 0, from);
    // Moves finger 0 in sixths of the way, ending exactly on the target at i = 6.
    for (int i = 1; i <= 6; ++i) {
        touch(eng::InputEventType::TOUCH_DRAG, 0, from.lerp(to, i / 6.0));
    }
    frames(1);
    ASSERT_TRUE(scene->loadout_editor()->is_dragging());
    // A second finger taps the sell zone: the drag goes on, nothing is sold.
    touch(eng::InputEventType::TOUCH_DOWN, 1, centre_of(scene->sell_drop_zone()));
    touch(eng::InputEventType::TOUCH_UP, 1, centre_of(scene->sell_drop_zone()));
    frames(1);
    EXPECT_TRUE(scene->loadout_editor()->is_dragging());
    EXPECT_EQ(run(context).equipped_ball_ids.size(), 3u);
    // Only now does finger 0 lift, and the drop is carried out at its own position: the first ball
    // moves to the end of the row.
    touch(eng::InputEventType::TOUCH_UP, 0, to);
    frames(1);
    EXPECT_FALSE(scene->loadout_editor()->is_dragging());
    EXPECT_EQ(run(context).equipped_ball_ids.back(), balls[0]->id());
    EXPECT_EQ(counts.loadout_changed, 1);
}

TEST_F(EditSceneTest, PegAndRelicDropsChangeTheLayoutAndTheSlots) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    scene->show_tab(static_cast<int>(EditTab::PEGS));
    frames(1);
    game::PegEditPanel& pegs_panel = *scene->peg_edit_panel();
    ASSERT_EQ(pegs_panel.get_slot_count(), 27);
    const eng::Node* board = pegs_panel.board_drag_layer;
    game::ShopItemToken* on_slot0 = nullptr;
    // Searches by source slot instead of by child index, so the test does not depend on the order
    // of the layer's children; children that are not tokens are skipped.
    for (const auto& child : board->get_children()) {
        auto* t = dynamic_cast<game::ShopItemToken*>(child.get());
        if (t != nullptr && t->source_slot == 0) {
            on_slot0 = t;
        }
    }
    ASSERT_NE(on_slot0, nullptr);
    mouse_drag(centre_of(on_slot0), peg_slot(pegs_panel, 13));
    // Held by reference, so the check after the second drop reads the updated layout too.
    const auto& layout = run(context).peg_layout;
    EXPECT_TRUE(std::any_of(layout.begin(), layout.end(),
                            [&](const auto& p) { return p.item_id == pegs[0]->id() && p.position == 13; }));
    EXPECT_EQ(counts.loadout_changed, 1);

    // The tray peg onto an empty slot places it.
    game::ShopItemToken* tray = token(pegs_panel.inventory_grid, 0);
    // Two pegs are already on the board, so the first token in the tray is the third peg, pegs[2].
    ASSERT_NE(tray, nullptr);
    mouse_drag(centre_of(tray), peg_slot(pegs_panel, 20));
    EXPECT_TRUE(std::any_of(layout.begin(), layout.end(),
                            [&](const auto& p) { return p.item_id == pegs[2]->id() && p.position == 20; }));
    EXPECT_EQ(counts.loadout_changed, 2);

    scene->show_tab(static_cast<int>(EditTab::RELICS));
    frames(1);
    game::RelicEditPanel& relic_panel = *scene->relic_edit_panel();
    game::ShopItemToken* reserve = token(relic_panel.reserve_grid, 0);
    ASSERT_NE(reserve, nullptr);
    // The relic is dropped on the slot at index 3, yet the run's list stays without gaps: it
    // simply becomes the second entry.
    mouse_drag(centre_of(reserve),
               centre_of(dynamic_cast<eng::Widget*>(relic_panel.slots_grid->get_child(3))));
    EXPECT_EQ(run(context).equipped_relic_ids, (std::vector<std::string>{relics[0]->id(), relics[1]->id()}));
    EXPECT_EQ(counts.loadout_changed, 3);
}

TEST_F(EditSceneTest, TheTutorialTabLockKeepsOneTabAndTurnsSellingOff) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    // Setting the lock also switches to the locked tab, not just blocks the others.
    scene->set_external_tab_lock(static_cast<int>(EditTab::PEGS));
    EXPECT_EQ(scene->get_current_edit_tab(), static_cast<int>(EditTab::PEGS));
    for (int i = 0; i < game::EditScene::TAB_COUNT; ++i) {
        // The reverse of the usual rule: under the lock the shown tab keeps its button enabled and
        // the other tabs are disabled.
        EXPECT_EQ(scene->tab_button(i)->is_disabled(), i != static_cast<int>(EditTab::PEGS)) << i;
    }
    // A request for another tab is ignored while the lock holds, even when it comes from code and
    // not from a button.
    scene->show_tab(static_cast<int>(EditTab::BALLS));
    EXPECT_EQ(scene->get_current_edit_tab(), static_cast<int>(EditTab::PEGS));
    const eng::Vector2 tab = scene->get_tab_center(1);
    EXPECT_TRUE(scene->tab_button(1)->get_global_rect().has_point(tab));
    // An index outside the tabs gives the centre of the first tab.
    EXPECT_EQ(scene->get_tab_center(42), scene->get_tab_center(0));
    EXPECT_TRUE(scene->done_button()->get_global_rect().has_point(scene->get_done_center()));
    EXPECT_EQ(scene->get_peg_drag_hint_points().size(), 2u);

    // A drag shows no sell zone, and a drop where the zone would be is an edit (here: refused).
    scene->set_external_tab_lock(static_cast<int>(EditTab::BALLS));
    mouse_press(centre_of(token(scene->ball_edit_panel()->equipped_grid, 0)));
    // The Done button stays visible here, since selling is off, and its centre is where a sale
    // would otherwise happen.
    mouse_drag_to(centre_of(scene->done_button()), 6);
    frames(1);
    EXPECT_TRUE(scene->loadout_editor()->is_dragging());
    EXPECT_FALSE(scene->sell_drop_zone()->is_visible());
    mouse_release(centre_of(scene->done_button()));
    frames(1);
    // Nothing has left the pool, as it would after a sale, and the refused edit sends no change
    // either.
    EXPECT_EQ(run(context).item_pool.size(), 10u);
    EXPECT_EQ(counts.loadout_changed, 0);

    // A value of -1 lifts the lock. The usual rule returns: the shown tab 0 is disabled and the
    // others can be pressed.
    scene->set_external_tab_lock(-1);
    EXPECT_TRUE(scene->tab_button(0)->is_disabled());
    EXPECT_FALSE(scene->tab_button(3)->is_disabled());
    EXPECT_EQ(scene->get_ball_drag_hint_points().size(), 2u);
}

TEST_F(EditSceneTest, TappingATokenTogglesItsDetailsAndAPressOutsideHidesThem) {
    auto context = make_context();
    game::EditScene* scene = open(context);
    // Presses and releases at one point without a move between, so the token sees a tap and no
    // drag begins.
    auto tap = [this](eng::Vector2 at) {
        mouse_press(at);
        mouse_release(at);
        frames(1);
    };
    const eng::Vector2 first = centre_of(token(scene->ball_edit_panel()->equipped_grid, 0));
    tap(first);
    ASSERT_TRUE(scene->detail_popover()->is_visible());
    EXPECT_EQ(scene->detail_popover()->item, balls[0]);
    tap(first);
    EXPECT_FALSE(scene->detail_popover()->is_visible());

    tap(first);
    ASSERT_TRUE(scene->detail_popover()->is_visible());
    // A tap on another token while the popover is open moves it to that item in one step and does
    // not merely close it.
    tap(centre_of(token(scene->ball_edit_panel()->equipped_grid, 1)));
    EXPECT_EQ(scene->detail_popover()->item, balls[1]);
    // This point is on the stage but below the panel, whose bottom edge lies at 32 + 1216 = 1248,
    // so the press hits no token.
    mouse_press(eng::Vector2(30.0, 1260.0));
    mouse_release(eng::Vector2(30.0, 1260.0));
    EXPECT_FALSE(scene->detail_popover()->is_visible());
}

TEST_F(EditSceneTest, RefreshSpinsPaysThroughTheFlowAndScrollsToTheTop) {
    auto context = make_context(5, 3, 100.0);
    // The flow's part, as the run flow does it: pay, roll, and redraw before the emit returns.
    // Held weakly: the bus belongs to the context, so a strong capture would keep both alive.
    context->bus->shop_refresh_requested.connect([weak = std::weak_ptr<game::GameContext>(context)] {
        // The lock fails once the context is gone, and the handler then does nothing.
        if (auto run_context = weak.lock()) {
            run_context->state->refresh_shop();
        }
    });
    game::EditScene* scene = open(context, true);
    scene->show_tab(static_cast<int>(EditTab::SHOP));
    scene->refresh_button()->pressed.emit();
    EXPECT_EQ(counts.shop_refresh, 1);
    // The first refresh costs 5, so 100 becomes 95, and the price shown for the next one rises to
    // $10.
    EXPECT_DOUBLE_EQ(run(context).wallet_cash, 95.0);
    EXPECT_EQ(scene->refresh_cost_label()->get_text(), "$10");
    EXPECT_EQ(scene->money_label()->get_text(), "$95");
    // After 10 frames the spin is still under way; after 40 more it has ended, and the rotation is
    // back at exactly 0 and not at a full turn.
    frames(10);
    EXPECT_GT(scene->refresh_button()->get_rotation(), 0.0);
    frames(40);
    EXPECT_DOUBLE_EQ(scene->refresh_button()->get_rotation(), 0.0);

    // Without the cash the button is off and nothing is asked.
    run(context).wallet_cash = 4.0;
    // The wallet was changed behind the scene's back, so the tab is redrawn before the button is
    // checked.
    scene->refresh_current_tab();
    EXPECT_TRUE(scene->refresh_button()->is_disabled());
    // Emitting goes past the disabled button; the count stays at 1 because the handler also
    // refuses a refresh the run cannot pay.
    scene->refresh_button()->pressed.emit();
    EXPECT_EQ(counts.shop_refresh, 1);
}

TEST_F(EditSceneTest, TwentyFiveReserveBallsMakeTwoPages) {
    // Of 29 balls 4 are equipped, which leaves 25 in reserve. With 24 to a page that makes two
    // pages, the second holding a single ball.
    auto context = make_context(29, 4);
    game::EditScene* scene = open(context);
    game::BallEditPanel& panel = *scene->ball_edit_panel();
    EXPECT_EQ(panel.reserve_page_count(), 2);
    ASSERT_NE(panel.pager, nullptr);
    EXPECT_EQ(panel.pager->page_label->get_text(), "1 / 2");
    EXPECT_EQ(panel.reserve_grid->get_child_count(), 24);
}

TEST_F(EditSceneTest, AScreenOpenedWithoutARunMakesItsOwn) {
    // Added without a bind call, the scene must have a context by the time the frames have run,
    // with offers already in its shop session.
    game::EditScene* scene = stage.get_root()->make_child<game::EditScene>();
    frames(2);
    ASSERT_TRUE(scene->is_bound());
    EXPECT_TRUE(scene->get_context()->state->shop_session->has_offers());
}

}  // namespace
