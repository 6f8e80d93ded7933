/*
 * Checks the ball panel of the loadout editor: paging of the reserve, layout of its grid, slot
 * lookup, hint points and translated titles. The tests fill the fixture's run with balls and call
 * show_tab to have the panel built from it, so a change to the run shows up only after another
 * show_tab. Page changes travel as a signal from the panel to the controller, which fills the grid
 * again.
 */
#include "game/screens/loadout/ball_edit_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "tests/support/loadout_editor_fixture.h"

namespace {

using Tab = test::LoadoutTestScreen::Tab;

class BallEditPanelTest : public ::testing::Test, public test::LoadoutEditorFixture {};

TEST_F(BallEditPanelTest, TwentyFiveReserveBallsPageAsOneAndTwentyFour) {
    // The equipped ball is added first, so R0 to R24 take pool places 1 to 25 and item_pool[25]
    // further down is R24.
    add_ball("Equipped", true);
    for (int i = 0; i < 25; ++i) {
        add_ball("R" + std::to_string(i), false);
    }
    show_tab(Tab::BALLS);
    game::LoadoutPager& pager = *ball_panel->pager;
    EXPECT_TRUE(pager.is_visible());
    EXPECT_EQ(pager.page_label->get_text(), "1 / 2");
    EXPECT_TRUE(pager.previous_button->is_disabled());
    EXPECT_FALSE(pager.next_button->is_disabled());
    EXPECT_EQ(pager.previous_arrow->get_color(), game::LoadoutPager::PAGER_ARROW_DISABLED);
    EXPECT_EQ(pager.next_arrow->get_color(), game::LoadoutPager::PAGER_ARROW_ENABLED);
    // 25 balls at 24 a page leave one for the second page, the last one added.
    EXPECT_EQ(ball_panel->reserve_grid->get_child_count(), 24);

    int changes = 0;
    ball_panel->reserve_page_changed.connect([&] { ++changes; });
    // Emitting the button's signal takes the same path as a real press; the frame after it comes
    // before the rebuilt grid is read.
    pager.next_button->pressed.emit();
    frame();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pager.page_label->get_text(), "2 / 2");
    ASSERT_EQ(ball_panel->reserve_grid->get_child_count(), 1) << "the controller rebuilt the page";
    EXPECT_EQ(token_at(ball_panel->reserve_grid, 0)->item->display_name, "R24");
    ball_panel->next_reserve_page();
    EXPECT_EQ(changes, 1) << "nothing after the last page";

    // The page survives a rebuild and clamps when the reserve shrinks.
    run->equipped_ball_ids.push_back(run->item_pool[25]->id());
    show_tab(Tab::BALLS);
    // Equipping R24 leaves 24 in reserve, which is one page, so the page index falls back from 1
    // to 0.
    EXPECT_EQ(ball_panel->reserve_page(), 0);
    EXPECT_FALSE(pager.is_visible()) << "24 reserve balls fit one page";
}

TEST_F(BallEditPanelTest, NoReserveBallsMakeOneHiddenPage) {
    add_ball("Only", true);
    show_tab(Tab::BALLS);
    EXPECT_FALSE(ball_panel->pager->is_visible());
    EXPECT_EQ(ball_panel->pager->page_label->get_text(), "1 / 1");
    EXPECT_EQ(ball_panel->reserve_grid->get_child_count(), 0);
    // An empty reserve still counts as one page, which keeps the label at 1 / 1 and not 1 / 0.
    EXPECT_EQ(ball_panel->reserve_page_count(), 1);
}

TEST_F(BallEditPanelTest, ReserveGridIsCentredInItsSection) {
    // The grid is 384 high, so a section of 600 leaves (600 - 384) / 2 = 108 above it. At 400
    // centring would give only 8, and the offset stays at 30 instead.
    EXPECT_DOUBLE_EQ(game::BallEditPanel::grid_top_offset(600.0), 108.0);
    EXPECT_DOUBLE_EQ(game::BallEditPanel::grid_top_offset(400.0), 30.0);
    const double section = ball_panel->reserve_area->get_size().y;
    EXPECT_DOUBLE_EQ(ball_panel->reserve_scroll->get_position().y,
                     game::BallEditPanel::grid_top_offset(section));
    EXPECT_DOUBLE_EQ(ball_panel->reserve_scroll->get_size().y, 384.0);
}

TEST_F(BallEditPanelTest, SlotLookupAndHintPoints) {
    // No equipped ball: a left-to-right sweep through the section's centre.
    show_tab(Tab::BALLS);
    const eng::Vector2 middle = center(*ball_panel->equipped_area);
    std::vector<eng::Vector2> hint = ball_panel->get_hint_drag_points();
    ASSERT_EQ(hint.size(), 2u);
    EXPECT_EQ(hint[0], middle - eng::Vector2(72, 0));
    EXPECT_EQ(hint[1], middle + eng::Vector2(72, 0));

    add_ball("A", true);
    show_tab(Tab::BALLS);
    auto* first = dynamic_cast<eng::Widget*>(ball_panel->equipped_grid->get_child(0));
    auto* empty = dynamic_cast<eng::Widget*>(ball_panel->equipped_grid->get_child(1));
    hint = ball_panel->get_hint_drag_points();
    EXPECT_EQ(hint[0], center(*first));
    EXPECT_EQ(hint[1], center(*empty)) << "an empty slot is a fine target";

    // The lookup has three kinds of answer: a slot index, the slot count for a point in the
    // section that misses the frames, and -1 for a point outside the section.
    EXPECT_EQ(ball_panel->get_equipped_slot_at_screen(center(*empty)), 1);
    const eng::Rect area = ball_panel->equipped_area->get_global_rect();
    EXPECT_EQ(ball_panel->get_equipped_slot_at_screen(area.position + eng::Vector2(4, 4)), 4)
        << "in the section between frames: one past the last slot";
    EXPECT_EQ(ball_panel->get_equipped_slot_at_screen(area.position - eng::Vector2(4, 4)), -1);
}

TEST_F(BallEditPanelTest, TitlesAreSetWhenReadyAndAgainOnEveryLocaleChange) {
    eng::Translation& texts = eng::Translation::instance();
    EXPECT_EQ(ball_panel->equipped_title->get_text(), texts.tr("ACTIVE BALLS"));
    EXPECT_EQ(ball_panel->reserve_title->get_text(), texts.tr("BALLS"));
    EXPECT_EQ(relic_panel->slots_title->get_text(), texts.tr("RELIC SLOTS"));
    EXPECT_EQ(relic_panel->reserve_title->get_text(), texts.tr("RELICS"));
    // A marker text shows that the locale change itself writes the title again; without it an
    // untouched title could pass.
    ball_panel->equipped_title->set_text("stale");
    relic_panel->reserve_title->set_text("stale");
    const std::string before = texts.get_locale();
    // Picks whichever of the two differs from the current locale, so that the call is a real
    // change.
    texts.set_locale(before == "zh" ? "en" : "zh");
    EXPECT_EQ(ball_panel->equipped_title->get_text(), texts.tr("ACTIVE BALLS"));
    EXPECT_EQ(relic_panel->reserve_title->get_text(), texts.tr("RELICS"));
    // The translation object is shared by the whole process, so the old locale must come back or
    // later tests would run in the wrong language.
    texts.set_locale(before);
}

}  // namespace
