/*
 * Checks the relic panel's reserve list in two respects, paging and vertical centring. Page
 * changes are made by emitting the pager's button signals, so the whole path from button to
 * rebuilt grid is exercised. The centring test compares the laid-out scroll area with the panel's
 * own static offset formula, before and after the section above it grows.
 */
#include "game/screens/loadout/relic_edit_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "game/screens/loadout/loadout_reserve_panel.h"
#include "tests/support/loadout_editor_fixture.h"

namespace {

using Tab = test::LoadoutTestScreen::Tab;

class RelicEditPanelTest : public ::testing::Test, public test::LoadoutEditorFixture {};

TEST_F(RelicEditPanelTest, ThirtySevenReserveRelicsPageAsThirtySixAndOne) {
    run->relic_slots = 2;
    add_relic("Equipped", true);
    // Of the 38 relics one is equipped and must not count towards the reserve, which leaves 37 to
    // page as 36 + 1.
    for (int i = 0; i < 37; ++i) {
        add_relic("R" + std::to_string(i), false);
    }
    show_tab(Tab::RELICS);
    game::LoadoutPager& pager = *relic_panel->pager;
    EXPECT_TRUE(pager.is_visible());
    EXPECT_EQ(pager.page_label->get_text(), "1 / 2");
    EXPECT_EQ(relic_panel->reserve_grid->get_child_count(), 36);
    EXPECT_EQ(relic_panel->reserve_grid->get_columns(), 6);

    pager.next_button->pressed.emit();
    frame();
    EXPECT_EQ(pager.page_label->get_text(), "2 / 2");
    ASSERT_EQ(relic_panel->reserve_grid->get_child_count(), 1) << "the controller rebuilt the page";
    // Names count from R0, so the 37th reserve relic, alone on page two, is R36.
    EXPECT_EQ(token_at(relic_panel->reserve_grid, 0)->item->display_name, "R36");
    pager.previous_button->pressed.emit();
    frame();
    EXPECT_EQ(relic_panel->reserve_page(), 0);
    EXPECT_EQ(relic_panel->reserve_grid->get_child_count(), 36);
}

TEST_F(RelicEditPanelTest, ReserveStaysCentredWhenTheSlotSectionChangesHeight) {
    // The list is 544 high, so 700 leaves (700 - 544) / 2 = 78 above it. For 500 the same sum
    // gives -22, and the offset is held at 30 instead.
    EXPECT_DOUBLE_EQ(game::RelicEditPanel::grid_top_offset(700.0), 78.0);
    EXPECT_DOUBLE_EQ(game::RelicEditPanel::grid_top_offset(500.0), 30.0);
    run->relic_slots = 3;
    add_relic("Spare", false);
    show_tab(Tab::RELICS);
    const auto centred = [this] {
        return game::RelicEditPanel::grid_top_offset(relic_panel->reserve_area->get_size().y);
    };
    EXPECT_DOUBLE_EQ(relic_panel->reserve_scroll->get_position().y, centred());
    EXPECT_DOUBLE_EQ(relic_panel->reserve_scroll->get_size().y, 544.0);

    // Counted through the shared base, as the controller does; the section grows after the call.
    const double before = relic_panel->reserve_area->get_size().y;
    game::LoadoutReservePanel& reserve = *relic_panel;
    reserve.set_reserve_item_count(1);
    relic_panel->slots_area->set_min_size({0.0, 320.0});
    frame();
    // Proves that the reserve area really shrank; otherwise the last check would pass without any
    // new centring.
    ASSERT_LT(relic_panel->reserve_area->get_size().y, before);
    EXPECT_DOUBLE_EQ(relic_panel->reserve_scroll->get_position().y, centred());
}

}  // namespace
