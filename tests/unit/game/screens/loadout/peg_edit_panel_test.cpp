/*
 * Drives the peg editing panel through the shared loadout fixture: pegs are added, the PEGS tab is
 * shown again, and the panel is read back. Tray paging, slot highlighting and the two-point drag
 * hint are covered. The hint runs from a token on the board to the slot it could move to, and has
 * substitutes for a board without pegs and for one with a single slot.
 */
#include "game/screens/loadout/peg_edit_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/loadout_editor_fixture.h"

namespace {

using Tab = test::LoadoutTestScreen::Tab;

class PegEditPanelTest : public ::testing::Test, public test::LoadoutEditorFixture {};

TEST_F(PegEditPanelTest, TrayPagesTwelveAtATime) {
    // Twelve pegs fill one page exactly, so the pager has to stay hidden until the thirteenth
    // arrives.
    for (int i = 0; i < 12; ++i) {
        add_peg("T" + std::to_string(i));
    }
    show_tab(Tab::PEGS);
    EXPECT_FALSE(peg_panel->pager->is_visible());
    EXPECT_EQ(peg_panel->inventory_grid->get_child_count(), 12);
    add_peg("T12");
    show_tab(Tab::PEGS);
    EXPECT_TRUE(peg_panel->pager->is_visible());
    EXPECT_EQ(peg_panel->pager->page_label->get_text(), "1 / 2");
    peg_panel->next_inventory_page();
    frame();
    // Page two holds the remainder, 13 - 12 = 1, yet the grid keeps its six columns.
    EXPECT_EQ(peg_panel->inventory_grid->get_child_count(), 1);
    EXPECT_EQ(peg_panel->inventory_grid->get_columns(), 6);
    EXPECT_DOUBLE_EQ(peg_panel->inventory_scroll->get_scroll().x, 0.0);
}

TEST_F(PegEditPanelTest, BeforeTheFirstSyncNoSlotIsFound) {
    game::PegEditPanel lone;
    EXPECT_TRUE(lone.slot_positions.empty());
    // The huge radius rules out distance as the cause of -1; only the empty slot list can give it.
    EXPECT_EQ(lone.get_slot_at_screen({0, 0}, 1000.0), -1);
    lone.show_slot_highlight(0);
    EXPECT_FALSE(lone.is_slot_highlight_visible());
}

TEST_F(PegEditPanelTest, HighlightOutsideTheSlotsHides) {
    show_tab(Tab::PEGS);
    peg_panel->show_slot_highlight(3);
    EXPECT_TRUE(peg_panel->is_slot_highlight_visible());
    // Valid slots run from 0 to 26, so 27 is the first index outside, and it must also hide the
    // highlight left on slot 3.
    peg_panel->show_slot_highlight(27);
    EXPECT_FALSE(peg_panel->is_slot_highlight_visible());
}

TEST_F(PegEditPanelTest, HintPointsSweepMoveToAFreeSlotOrSwap) {
    show_tab(Tab::PEGS);
    const eng::Vector2 middle = center(*peg_panel->board_area);
    std::vector<eng::Vector2> hint = peg_panel->get_hint_drag_points();
    ASSERT_EQ(hint.size(), 2u);
    EXPECT_EQ(hint[0], middle + eng::Vector2(86, 0)) << "no peg: right to left through the centre";
    EXPECT_EQ(hint[1], middle - eng::Vector2(86, 0));

    add_peg("P", 12);
    add_peg("Q", 11);
    show_tab(Tab::PEGS);
    hint = peg_panel->get_hint_drag_points();
    EXPECT_EQ(hint[0], center(*board_token(12)));
    EXPECT_EQ(hint[1], slot_point(13)) << "11 is taken; 13 is as near and free";

    // Fills all slots except the two already held by P and Q, leaving none free.
    for (int slot = 0; slot < 27; ++slot) {
        if (slot != 11 && slot != 12) {
            add_peg("F" + std::to_string(slot), slot);
        }
    }
    show_tab(Tab::PEGS);
    hint = peg_panel->get_hint_drag_points();
    EXPECT_EQ(hint[0], center(*board_token(12))) << "the first token on the board layer";
    EXPECT_EQ(hint[1], slot_point(11))
        << "every slot taken: the nearest other (the earlier of 11 and 13), a swap";
}

TEST_F(PegEditPanelTest, LoneSlotHintPointsAside) {
    // The row counts must change before the rebuild, which lays the slots out from them.
    pegs_container->row_counts = {1};
    pegs_container->rebuild_pegs();
    add_peg("P", 0);
    show_tab(Tab::PEGS);
    ASSERT_EQ(peg_panel->get_slot_count(), 1);
    const std::vector<eng::Vector2> hint = peg_panel->get_hint_drag_points();
    // With no second slot to point at, the hint ends at a fixed offset from the token.
    EXPECT_EQ(hint[1], hint[0] + eng::Vector2(-96, -42));
}

}  // namespace
