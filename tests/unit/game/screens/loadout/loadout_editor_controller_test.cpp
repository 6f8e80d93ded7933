/*
 * Drives the loadout editor with simulated pointers and checks what each drop does to the run. The
 * three fixtures, for balls, pegs and relics, first fill the run and then call show_tab, which
 * builds the tokens from it. A drag goes from a token's centre to a target point; the controller
 * shows previews on the way and changes the run on release if the drop is accepted. Tests then
 * compare the run's lists by name and the rebuilt grids. Tokens may be replaced by a rebuild, so
 * the helpers look them up afresh on each call.
 */
#include "game/screens/loadout/loadout_editor_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/grid.h"
#include "game/run/game_state.h"
#include "tests/support/loadout_editor_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using game::LoadoutEditorController;
using game::ShopItemToken;
using Strings = std::vector<std::string>;
using Tab = test::LoadoutTestScreen::Tab;
using test::LoadoutEditorFixture;

// ---- balls -----------------------------------------------------------------------------------

class LoadoutBallDragTest : public ::testing::Test, public LoadoutEditorFixture {
protected:
    void SetUp() override {
        // Three equipped balls leave the fourth slot empty, and the pool order A, B, C, R1, R2
        // decides the order of the reserve. The tab is shown last because it is built from these
        // items.
        add_ball("A", true);
        add_ball("B", true);
        add_ball("C", true);
        add_ball("R1", false);
        add_ball("R2", false);
        show_tab(Tab::BALLS);
    }
    // Gives null for an empty slot, as the row test checks on slot 3, so use slot_center to aim at
    // one.
    ShopItemToken* equipped(int i) const { return token_at(ball_panel->equipped_grid, i); }
    ShopItemToken* reserve(int i) const { return token_at(ball_panel->reserve_grid, i); }
    // Measures the slot widget and not the token in it, so it also works for empty slots and while
    // a token is being dragged.
    eng::Vector2 slot_center(int i) const {
        return center(*dynamic_cast<eng::Widget*>(ball_panel->equipped_grid->get_child(i)));
    }
    Strings equipped_names() const { return names(run->equipped_ball_ids); }
};

TEST_F(LoadoutBallDragTest, BuildsTheRowWithEmptySlotsAndTheReserve) {
    ASSERT_EQ(ball_panel->equipped_grid->get_child_count(), 4) << "three balls and one empty slot of four";
    EXPECT_EQ(equipped(0)->source_kind, "ball_equipped");
    EXPECT_EQ(equipped(2)->source_slot, 2);
    EXPECT_EQ(equipped(3), nullptr);
    // The grid is set to five columns although the run has four slots, so the column count can't
    // be used as the slot count.
    EXPECT_EQ(ball_panel->equipped_grid->get_columns(), 5);
    EXPECT_EQ(dynamic_cast<eng::Widget*>(ball_panel->equipped_grid->get_child(3))->get_size(),
              eng::Vector2(104, 104));
    EXPECT_EQ(equipped(0)->get_size(), eng::Vector2(104, 104));
    ASSERT_EQ(ball_panel->reserve_grid->get_child_count(), 2);
    EXPECT_EQ(reserve(1)->item->display_name, "R2");
    EXPECT_EQ(reserve(1)->get_size(), eng::Vector2(84, 84));
    // Reserve tokens carry -1 because they have no slot to go back to.
    EXPECT_EQ(reserve(0)->source_slot, -1);
}

TEST_F(LoadoutBallDragTest, EquippedBallDropsReorderUnequipOrChangeNothing) {
    // On the empty slot: the place of the nearest equipped slot, the last one.
    EXPECT_TRUE(drag(center(*equipped(0)), slot_center(3)));
    // A leaves slot 0, B and C move up, and A goes in at index 2. The empty slot 3 is not kept as
    // a gap.
    EXPECT_EQ(equipped_names(), (Strings{"B", "C", "A"}));
    // On its own slot: nothing.
    EXPECT_FALSE(drag(center(*equipped(1)), slot_center(1) + eng::Vector2(10, 0)));
    EXPECT_EQ(equipped_names(), (Strings{"B", "C", "A"}));
    // Outside both sections: nothing.
    EXPECT_FALSE(drag(center(*equipped(1)), {360, 60}));
    EXPECT_EQ(equipped_names(), (Strings{"B", "C", "A"}));
    // In the reserve section: unequipped, and shown in the reserve.
    EXPECT_TRUE(drag(center(*equipped(1)), center(*ball_panel->reserve_area) + eng::Vector2(0, 200)));
    EXPECT_EQ(equipped_names(), (Strings{"B", "A"}));
    EXPECT_EQ(ball_panel->reserve_grid->get_child_count(), 3);
    // The screen heard of all four drops in order, including the two that changed nothing.
    EXPECT_EQ(screen->drops, (std::vector<bool>{true, false, false, true}));
}

TEST_F(LoadoutBallDragTest, ReserveBallReplacesAppendsAndIsRefusedWhenTheRowIsFull) {
    // Dropping on a taken slot swaps the ball in at that index, so the row keeps its length of
    // three.
    EXPECT_TRUE(drag(center(*reserve(0)), center(*equipped(1))));
    EXPECT_EQ(equipped_names(), (Strings{"A", "R1", "C"}));
    // Between the slots but inside the section: appended.
    const eng::Rect area = ball_panel->equipped_area->get_global_rect();
    // The replaced B went back to the reserve, first in item pool order.
    EXPECT_TRUE(drag(center(*reserve(0)), area.position + eng::Vector2(20, 20)));
    EXPECT_EQ(equipped_names(), (Strings{"A", "R1", "C", "B"}));
    add_ball("R3", false);
    show_tab(Tab::BALLS);
    // The same drop point worked a moment ago with three balls. Now A, R1, C and B fill all four
    // slots, so there is nowhere to append.
    EXPECT_FALSE(drag(center(*reserve(0)), area.position + eng::Vector2(20, 20))) << "four of four";
    EXPECT_EQ(run->equipped_ball_ids.size(), 4u);
}

TEST_F(LoadoutBallDragTest, DragShowsThePreviewAndTheInsertGhosts) {
    // begin_drag leaves the pointer down, so the state in mid-drag can be read until release is
    // called.
    begin_drag(center(*equipped(0)), slot_center(2));
    ASSERT_TRUE(controller.is_dragging());
    EXPECT_TRUE(preview->is_visible());
    EXPECT_EQ(preview->get_size(), LoadoutEditorController::DRAG_PREVIEW_SIZE);
    EXPECT_EQ(preview->get_z_index(), 100);
    EXPECT_EQ(preview->get_global_rect().center(), slot_center(2));
    // The dragged ball's own token stays in the row, faded to 0.2, while the preview follows the
    // pointer.
    EXPECT_FLOAT_EQ(equipped(0)->item_visual->get_tint().a, 0.2f);

    // The ball would land on slot 2: B and C each show one slot to the left.
    ASSERT_EQ(controller.get_ghost_count(), 2);
    EXPECT_EQ(controller.get_ghost_shown_slot(1), 0);
    EXPECT_EQ(controller.get_ghost_shown_slot(2), 1);
    // Used only up to the release, since the ghosts are gone after it.
    ShopItemToken* ghost = controller.get_ghost_for_slot(1);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->get_z_index(), 90);
    EXPECT_FALSE(ghost->draggable);
    EXPECT_FLOAT_EQ(equipped(1)->item_visual->get_tint().a, 0.0f) << "the ghost stands in for it";
    // The ghost slides over several frames, so it gets 20 of them before its place is compared,
    // with 2 units to spare.
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_NEAR(ghost->get_global_rect().center().x, slot_center(0).x, 2.0);

    // Out of the section every ghost goes back to its own slot.
    move({360, 60});
    // The shown slot is the ghost's target and changes with the move itself, so no frames are
    // needed here.
    EXPECT_EQ(controller.get_ghost_shown_slot(1), 1);
    EXPECT_EQ(controller.get_ghost_shown_slot(2), 2);

    release({360, 60});
    frame();
    EXPECT_FALSE(controller.is_dragging());
    EXPECT_FALSE(preview->is_visible());
    EXPECT_EQ(controller.get_ghost_count(), 0);
    // Ghosts are display only: after a drop on nothing the run still has its first order.
    EXPECT_EQ(equipped_names(), (Strings{"A", "B", "C"}));
}

TEST_F(LoadoutBallDragTest, SingleEquippedBallShowsNoInsertPreview) {
    // Cutting the id list leaves B and C in the pool, so they become reserve balls and A has no
    // neighbour to make room.
    run->equipped_ball_ids.resize(1);
    show_tab(Tab::BALLS);
    begin_drag(center(*equipped(0)), slot_center(2));
    EXPECT_EQ(controller.get_ghost_count(), 0);
    release(slot_center(2));
}

TEST_F(LoadoutBallDragTest, OnlyTheDraggingFingerEndsTheDrop) {
    // The last argument is the pointer index. The controller remembers the one that began the
    // drag, here 0.
    begin_drag(center(*equipped(0)), slot_center(2), 0);
    EXPECT_EQ(controller.get_drag_pointer_index(), 0);
    // A second finger taps elsewhere and moves: the drag neither ends nor follows it.
    press({360, 60}, 1);
    move({300, 60}, 1);
    release({300, 60}, 1);
    EXPECT_TRUE(controller.is_dragging());
    EXPECT_TRUE(screen->drops.empty());
    EXPECT_EQ(preview->get_global_rect().center(), slot_center(2));
    // Nor does a second finger lifting another token take the drag over.
    const eng::Vector2 other = center(*reserve(0));
    begin_drag(other, {360, 60}, 1);
    EXPECT_EQ(controller.get_dragged_item()->display_name, "A");
    EXPECT_EQ(controller.get_drag_pointer_index(), 0);
    release({360, 60}, 1);
    EXPECT_TRUE(controller.is_dragging());
    release(slot_center(2), 0);
    // A single entry shows that neither release by finger 1 was taken for a drop.
    EXPECT_EQ(screen->drops, std::vector<bool>{true});
    EXPECT_EQ(equipped_names(), (Strings{"B", "C", "A"}));
}

TEST_F(LoadoutBallDragTest, TapReportsTheItemAndItsRect) {
    std::vector<std::string> tapped;
    // The signal hands over the item and its rectangle; the handler compares the rectangle at the
    // moment of the tap, with the token still in place.
    controller.item_tapped.connect([&](std::shared_ptr<game::Item> item, eng::Rect rect) {
        tapped.push_back(item->display_name);
        EXPECT_EQ(rect, equipped(1)->get_global_rect());
    });
    // Press and release at the same point with no move between them make a tap and not a drag.
    press(center(*equipped(1)));
    release(center(*equipped(1)));
    EXPECT_EQ(tapped, Strings{"B"});
}

TEST_F(LoadoutBallDragTest, SellingTheOnlyBallIsRefusedAndTheTokenReturnsHome) {
    // Declared before the GameState below and therefore destroyed after it.
    test::ScopedUserDir user_dir;
    // Pool and equipped list are cut together, so the one id left still belongs to an item in the
    // pool.
    run->item_pool.resize(1);
    run->equipped_ball_ids.resize(1);
    show_tab(Tab::BALLS);
    // The fixture's run is moved into the state, so the later check reads state.run_state and no
    // longer run.
    game::GameState state(std::move(run));
    const eng::Vector2 home = center(*equipped(0));

    const eng::Vector2 sell = center(*sell_zone);
    press(home);
    // The first short move starts the drag and the second carries it to the sell zone. The pointer
    // stays down, because the sale is settled by finish_sell_drag before any release.
    move(home + eng::Vector2(0, -30));
    move(sell);
    // Ends the drag and returns the dragged item when the point lies on the sell zone; nothing is
    // removed from the run yet.
    const std::shared_ptr<game::Item> item = controller.finish_sell_drag(sell);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->display_name, "A");
    EXPECT_FALSE(state.sell_item(item)) << "a run keeps its last ball";
    // The refused sale left the run as it was, so building the editor again puts the token back in
    // its slot at full opacity.
    controller.populate_ball_editor();
    frame();
    ASSERT_NE(equipped(0), nullptr);
    EXPECT_EQ(center(*equipped(0)), home);
    EXPECT_FLOAT_EQ(equipped(0)->item_visual->get_tint().a, 1.0f);
    EXPECT_EQ(state.run_state->equipped_ball_ids.size(), 1u);
    // The finger lifts only now, after the drag is already over.
    release(sell);

    // Away from the zone the drag gives nothing to sell.
    begin_drag(home, {360, 60});
    // Null is the answer for a point off the zone, and the drag ends all the same.
    EXPECT_EQ(controller.finish_sell_drag({360, 60}), nullptr);
    EXPECT_FALSE(controller.is_dragging());
}

// ---- pegs ------------------------------------------------------------------------------------

class LoadoutPegDragTest : public ::testing::Test, public LoadoutEditorFixture {
protected:
    void SetUp() override {
        add_ball("Ball", true);
        // P0 and P1 can be moved, the false makes the third peg fixed, and T1 and T2 get no
        // position and so start in the tray.
        add_peg("P0", 0);
        add_peg("P1", 1);
        add_peg("Fixed", 2, false);
        add_peg("T1");
        add_peg("T2");
        show_tab(Tab::PEGS);
    }
    ShopItemToken* tray(int i) const { return token_at(peg_panel->inventory_grid, i); }
};

TEST_F(LoadoutPegDragTest, BuildsTheBoardAndTheTray) {
    ASSERT_EQ(peg_panel->get_slot_count(), 27);
    EXPECT_EQ(peg_panel->marker_layer->get_child_count(), 27);
    ASSERT_NE(board_token(1), nullptr);
    EXPECT_EQ(board_token(1)->get_size(), eng::Vector2(72, 72));
    EXPECT_EQ(center(*board_token(1)), slot_point(1));
    EXPECT_FALSE(board_token(2)->draggable) << "a fixed peg only taps";
    EXPECT_TRUE(board_token(2)->tap_enabled);
    ASSERT_EQ(peg_panel->inventory_grid->get_child_count(), 2);
    EXPECT_EQ(tray(0)->source_kind, "peg_inventory");
    EXPECT_EQ(tray(0)->get_size(), eng::Vector2(84, 84));
}

TEST_F(LoadoutPegDragTest, BoardAndTrayDropsGoThroughTheLoadout) {
    EXPECT_TRUE(drag(slot_point(0), slot_point(1))) << "two removable pegs swap";
    // Each entry reads name@slot, so the swap shows as P1 and P0 trading slots 0 and 1.
    EXPECT_EQ(layout(), (Strings{"P1@0", "P0@1", "Fixed@2"}));
    EXPECT_FALSE(drag(center(*tray(0)), slot_point(2))) << "the fixed peg stays";
    EXPECT_TRUE(drag(center(*tray(0)), slot_point(7)));
    EXPECT_EQ(layout(), (Strings{"P1@0", "P0@1", "Fixed@2", "T1@7"}));
    // Slot 1 holds P0 since the swap, so this takes P0 and not P1 off the board.
    EXPECT_TRUE(drag(slot_point(1), center(*peg_panel->inventory_area) + eng::Vector2(0, 120)));
    EXPECT_EQ(layout(), (Strings{"P1@0", "Fixed@2", "T1@7"}));
    ASSERT_EQ(peg_panel->inventory_grid->get_child_count(), 2);
    // The tray does not follow pool order as the ball reserve does: P0 was added before T2 but
    // comes after it here.
    EXPECT_EQ(tray(1)->item->display_name, "P0") << "a peg taken off the board shows last in the tray";
    EXPECT_FALSE(drag(slot_point(0), {360, 40})) << "dropped on nothing";
    EXPECT_EQ(layout(), (Strings{"P1@0", "Fixed@2", "T1@7"}));
}

TEST_F(LoadoutPegDragTest, HighlightAndSwapPreviewFollowThePointer) {
    begin_drag(slot_point(0), slot_point(10));
    EXPECT_TRUE(peg_panel->is_slot_highlight_visible());
    // The highlight snaps to the centre of the slot. At 104 it is larger than the 72 of a board
    // token, so it shows around one.
    EXPECT_EQ(peg_panel->slot_highlight->get_global_rect().center(), slot_point(10));
    EXPECT_EQ(peg_panel->slot_highlight->get_size(), eng::Vector2(104, 104));
    EXPECT_EQ(controller.get_swap_preview_token(), nullptr) << "an empty slot previews nothing";
    // Fetched before the pointer gets there, to prove that the preview uses the token already on
    // the board and not a copy.
    ShopItemToken* other = board_token(1);
    move(slot_point(1));
    EXPECT_EQ(controller.get_swap_preview_token(), other);
    EXPECT_TRUE(other->is_swap_preview_active());
    move({360, 40});
    EXPECT_FALSE(peg_panel->is_slot_highlight_visible());
    EXPECT_EQ(controller.get_swap_preview_token(), nullptr);
    release({360, 40});
}

TEST_F(LoadoutPegDragTest, TheDropRadiusItselfCounts) {
    // Slot 26 ends the bottom row, so straight below it no other slot is nearer.
    EXPECT_EQ(peg_panel->get_slot_at_screen(slot_point(26) + eng::Vector2(0, 82), 82.0), 26);
    EXPECT_EQ(peg_panel->get_slot_at_screen(slot_point(26) + eng::Vector2(0, 82.01), 82.0), -1);
    // The same edge through a real drag: highlight and drop must agree with the lookup, so P0
    // lands on slot 26.
    begin_drag(slot_point(0), slot_point(26) + eng::Vector2(0, 82));
    EXPECT_TRUE(peg_panel->is_slot_highlight_visible());
    release(slot_point(26) + eng::Vector2(0, 82));
    frame();
    EXPECT_EQ(layout(), (Strings{"P1@1", "Fixed@2", "P0@26"}));
}

TEST_F(LoadoutPegDragTest, LayoutPositionsOutsideTheBoardAreSkippedAndLogged) {
    // Slots run from 0 to 26, so 27 is the first position past the end.
    add_peg("Far", 27);
    add_peg("Negative");
    // The peg just added is the last in the pool, so back() gives the id to pair with the bad
    // position.
    run->peg_layout.push_back({run->item_pool.back()->id(), -3});
    add_peg("Wrapped");
    run->peg_layout.push_back({run->item_pool.back()->id(), -(int64_t{1} << 32) + 3});  // 3 if cut to int
    // Starts before the tab is shown, because the messages are written while the board is being
    // built.
    test::ScopedLogCapture log;
    show_tab(Tab::PEGS);
    EXPECT_TRUE(
        log.contains("LoadoutEditorController: peg layout position 27 is outside the board's 27 slots"));
    EXPECT_TRUE(log.contains("position -3 is outside"));
    EXPECT_TRUE(log.contains("position -4294967293 is outside"));
    // Only P0, P1 and Fixed are placed. Slot 3 is free, so a position cut down to 3 would have
    // added a fourth token.
    EXPECT_EQ(peg_panel->board_drag_layer->get_child_count(), 3);

    // The panel refuses an out-of-range placement on its own, too.
    auto token = std::make_unique<ShopItemToken>();
    // Ownership goes in with the move and null comes back, so there is no token to use after a
    // refusal.
    EXPECT_EQ(peg_panel->place_board_token(std::move(token), 40), nullptr);
    EXPECT_TRUE(log.contains("PegEditPanel: board slot 40 is outside the 27 slots"));
    EXPECT_EQ(peg_panel->board_drag_layer->get_child_count(), 3);
}

// ---- relics ----------------------------------------------------------------------------------

class LoadoutRelicDragTest : public ::testing::Test, public LoadoutEditorFixture {
protected:
    void SetUp() override {
        add_ball("Ball", true);
        // Four slots for three equipped relics leave slot 3 empty, which the tests use as the
        // target for moves to the end.
        run->relic_slots = 4;
        add_relic("E0", true);
        add_relic("E1", true);
        add_relic("E2", true);
        add_relic("Spare", false);
        show_tab(Tab::RELICS);
    }
    ShopItemToken* slot_token(int i) const { return token_at(relic_panel->slots_grid, i); }
    // Uses the slot widget, so the centre stays put while its token slides away in a preview.
    eng::Vector2 slot_center(int i) const {
        return center(*dynamic_cast<eng::Widget*>(relic_panel->slots_grid->get_child(i)));
    }
    ShopItemToken* reserve(int i) const { return token_at(relic_panel->reserve_grid, i); }
    Strings equipped_names() const { return names(run->equipped_relic_ids); }
};

TEST_F(LoadoutRelicDragTest, BuildsTheSlotsAndSizesTheirSection) {
    EXPECT_EQ(relic_panel->slots_grid->get_columns(), 4);
    ASSERT_EQ(relic_panel->slots_grid->get_child_count(), 4);
    EXPECT_EQ(slot_token(3), nullptr);
    EXPECT_EQ(relic_panel->slots_area->get_min_size().y, 146.0);
    EXPECT_EQ(reserve(0)->item->display_name, "Spare");
}

TEST_F(LoadoutRelicDragTest, EquippedRelicsSwapMoveToTheEndAndUnequip) {
    EXPECT_TRUE(drag(slot_center(0), slot_center(2)));
    // Relics trade places where balls shift along: E0 and E2 change over and E1 is not touched.
    EXPECT_EQ(equipped_names(), (Strings{"E2", "E1", "E0"}));
    EXPECT_TRUE(drag(slot_center(0), slot_center(3))) << "an empty slot: to the end";
    // E2 leaves slot 0, the others close up and E2 is added last at index 2, so slot 3 stays
    // empty.
    EXPECT_EQ(equipped_names(), (Strings{"E1", "E0", "E2"}));
    EXPECT_FALSE(drag(slot_center(2), slot_center(3))) << "already the last one";
    // Slot 1 holds E0 after the two moves above, which is why E1 and E2 remain.
    EXPECT_TRUE(drag(slot_center(1), center(*relic_panel->reserve_area)));
    EXPECT_EQ(equipped_names(), (Strings{"E1", "E2"}));
}

TEST_F(LoadoutRelicDragTest, ReserveRelicBetweenSlotsIsRefusedButOnASlotReplaces) {
    const eng::Rect area = relic_panel->slots_area->get_global_rect();
    // The point is inside the section but on no slot. A reserve ball would be appended there,
    // while a relic is refused even with a slot free.
    EXPECT_FALSE(drag(center(*reserve(0)), area.position + eng::Vector2(12, 12)));
    EXPECT_EQ(equipped_names(), (Strings{"E0", "E1", "E2"}));
    EXPECT_TRUE(drag(center(*reserve(0)), slot_center(1)));
    EXPECT_EQ(equipped_names(), (Strings{"E0", "Spare", "E2"}));
    // The reserve has been rebuilt, so its first token is now E1, which was just replaced.
    EXPECT_TRUE(drag(center(*reserve(0)), slot_center(3)))
        << "the replaced relic, now in reserve, fills the empty slot";
    EXPECT_EQ(equipped_names(), (Strings{"E0", "Spare", "E2", "E1"}));
}

TEST_F(LoadoutRelicDragTest, BackAndForthReturnsTheFirstPreviewHomeFirst) {
    // Taken before the drag, while the token still rests in its own slot.
    const eng::Vector2 home1 = slot_token(1)->get_global_rect().position;
    begin_drag(slot_center(0), slot_center(1));
    EXPECT_EQ(controller.get_swap_preview_token(), slot_token(1));
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_NEAR(slot_token(1)->get_global_rect().center().x, slot_center(0).x, 3.0)
        << "slid onto the dragged slot";
    // Only one token is previewed at a time, so moving on to slot 2 must also send the first one
    // home.
    move(slot_center(2));
    EXPECT_EQ(controller.get_swap_preview_token(), slot_token(2));
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_FALSE(slot_token(1)->is_swap_preview_active());
    // The tolerance is tiny because the token must end exactly at home, unlike the 3 units allowed
    // for the slide above.
    EXPECT_NEAR(slot_token(1)->get_global_rect().position.x, home1.x, 1e-6);
    move(slot_center(3));
    EXPECT_EQ(controller.get_swap_preview_token(), nullptr) << "an empty slot previews nothing";
    release(slot_center(3));
}

}  // namespace
