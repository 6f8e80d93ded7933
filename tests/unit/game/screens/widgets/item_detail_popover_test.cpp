/*
 * Checks the item popover from its pure calculations up to the filled widget. The static helpers
 * for placement, width, title size and chip colours are tested with plain numbers and need no
 * stage. The show tests then put a popover on a stage and call show_for repeatedly, since one
 * popover is refilled for each item and must not keep rows or scroll from the last one. The
 * keyword strip is tested alone by passing it wheel and touch events directly.
 */
#include "game/screens/widgets/item_detail_popover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/scene/stage.h"
#include "engine/ui/hbox.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text.h"
#include "game/items/ball_item.h"
#include "game/items/relic_item.h"
#include "game/screens/widgets/keyword_strip.h"

namespace {

using eng::Rect;
using eng::Vector2;
using game::ItemDetailPopover;

// The popover is centred on the anchor and opens 12 px below it, or 12 px above when the space
// below is too short, and it is kept 8 px inside the bounds.
TEST(ItemDetailPopoverPlacement, BelowAboveAndClampedInsideTheBounds) {
    const Rect bounds(0, 0, 720, 1280);
    struct Case {
        const char* name;
        Vector2 size;
        Rect anchor;
        Vector2 expected;
    };
    // First case: x is 300 + 50 - 200 = 150 and y is 200 + 100 + 12 = 312. In the second, 1112 +
    // 300 passes the limit of 1272, so y becomes 1000 - 12 - 300 = 688. In the third, the place
    // above would be -412 and is raised to 8. At the right edge, x is held at 720 - 8 - 400 = 312.
    // When the popover is wider than the bounds, the right limit turns negative and the left
    // margin has to win.
    const std::vector<Case> cases = {
        {"centred below the anchor", {400, 300}, Rect(300, 200, 100, 100), {150, 312}},
        {"above when it would pass the bottom", {400, 300}, Rect(300, 1000, 100, 100), {150, 688}},
        {"neither fits: 8 inside the top", {400, 900}, Rect(300, 500, 100, 100), {150, 8}},
        {"left edge: shifted to 8 inside", {400, 300}, Rect(0, 200, 60, 60), {8, 272}},
        {"right edge", {400, 300}, Rect(680, 200, 40, 40), {312, 252}},
        {"wider than the bounds: keeps to the left", {800, 300}, Rect(300, 200, 100, 100), {8, 312}},
    };
    for (const Case& c : cases) {
        const Vector2 at = ItemDetailPopover::place(c.size, c.anchor, bounds);
        EXPECT_DOUBLE_EQ(at.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(at.y, c.expected.y) << c.name;
    }
    // The bottom test keeps the 8 px margin: a popover ending exactly there still opens below.
    EXPECT_DOUBLE_EQ(ItemDetailPopover::place({100, 100}, Rect(0, 1160, 10, 0), bounds).y, 1172);
    // One pixel more ends at 1160 + 12 + 101 = 1273, past the limit of 1272, and flips the popover
    // above the anchor.
    EXPECT_DOUBLE_EQ(ItemDetailPopover::place({100, 101}, Rect(0, 1160, 10, 0), bounds).y, 1160 - 12 - 101);
}

TEST(ItemDetailPopoverPlacement, WidthFromScreenAndBounds) {
    // The width is 90% of the smaller of the screen and bounds widths: 720 gives 648 here, and
    // bounds of 600 give 540 next.
    EXPECT_DOUBLE_EQ(ItemDetailPopover::popover_width(720, Rect(0, 0, 720, 1280)), 648);
    EXPECT_DOUBLE_EQ(ItemDetailPopover::popover_width(720, Rect(0, 0, 600, 1280)), 540);
    EXPECT_DOUBLE_EQ(ItemDetailPopover::popover_width(720, Rect(0, 0, 100, 800)), 260);  // never below 260
    // 90% of 275 is 247.5, so the minimum applies although the bounds themselves are wider than
    // 260.
    EXPECT_DOUBLE_EQ(ItemDetailPopover::popover_width(720, Rect(0, 0, 275, 800)), 260);
    EXPECT_DOUBLE_EQ(ItemDetailPopover::popover_width(400, Rect(0, 0, 720, 1280)), 360);
}

TEST(ItemDetailPopoverKeywordTitle, ShrinksPointByPointDownToThirteen) {
    // 10 px per point of size: 21 -> 210 px.
    auto width_at = [](int size) { return size * 10.0; };
    EXPECT_EQ(ItemDetailPopover::fit_keyword_title_size(width_at, 240), 21);
    // An exact fit counts: size 17 needs 170 px. With 169.9 available the next size down is taken.
    EXPECT_EQ(ItemDetailPopover::fit_keyword_title_size(width_at, 170), 17);
    EXPECT_EQ(ItemDetailPopover::fit_keyword_title_size(width_at, 169.9), 16);
    EXPECT_EQ(ItemDetailPopover::fit_keyword_title_size(width_at, 20), 13);  // clipped from here
    // The [lb] tag is dropped like the others and does not turn into a bracket.
    EXPECT_EQ(ItemDetailPopover::strip_bbcode("[color=#FFD466][b]Echo[/b][/color] [lb]x"), "Echo x");
}

TEST(ItemDetailPopoverChips, KnownTagsAndTheFallback) {
    const auto money = ItemDetailPopover::chip_colors(game::Item::Tag::MONEY);
    EXPECT_EQ(money.text, eng::Color(1.0f, 0.95f, 0.68f, 1.0f));
    EXPECT_EQ(money.background, eng::Color(0.95f, 0.64f, 0.12f, 0.2f));
    EXPECT_EQ(money.border, eng::Color(1.0f, 0.82f, 0.32f, 0.5f));
    const auto bomb = ItemDetailPopover::chip_colors(game::Item::Tag::BOMB);
    EXPECT_EQ(bomb.border, eng::Color(1.0f, 0.38f, 0.3f, 0.5f));
    // 99 is a value without colours of its own, which must still give a usable chip.
    const auto other = ItemDetailPopover::chip_colors(static_cast<game::Item::Tag>(99));
    EXPECT_EQ(other.background, eng::Color(1.0f, 0.86f, 0.42f, 0.16f));
}

TEST(ItemDetailPopoverShow, RowsFollowTheItemAndShowingAgainRefills) {
    eng::Stage stage;
    auto* popover = stage.get_root()->add(std::make_unique<ItemDetailPopover>());
    const Rect bounds(0, 0, 720, 1280);
    EXPECT_FALSE(popover->is_visible());

    auto ball = std::make_shared<game::BallItem>();
    ball->tags = {game::Item::Tag::MONEY, game::Item::Tag::GEM};
    ball->keyword_ids = {"x", "copy"};
    popover->show_for(ball, Rect(300, 100, 80, 80), bounds);
    EXPECT_TRUE(popover->is_visible());
    EXPECT_EQ(popover->tag_chip_count(), 2);
    EXPECT_EQ(popover->keyword_card_count(), 2);
    EXPECT_DOUBLE_EQ(popover->get_popover_width(), 648);
    // The anchor ends at y 180, and the 12 px gap makes 192, so the popover opened below it.
    EXPECT_DOUBLE_EQ(popover->get_global_rect().position.y, 192);
    EXPECT_TRUE(popover->contains_global_point(popover->get_global_rect().position + Vector2(5, 5)));
    // Leaves the strip scrolled, so that showing the ball again later can prove the offset is
    // reset.
    popover->keyword_strip()->set_scroll_horizontal(40);

    // A relic without tags, keywords or text: no tag row, no strip, no description, price only.
    auto relic = std::make_shared<game::RelicItem>();
    // A null rule in the list must not stop the popover from being filled.
    relic->rules.push_back(nullptr);
    popover->show_for(relic, Rect(300, 100, 80, 80), Rect(0, 0, 500, 900));
    stage.process_frame(1.0 / 60.0);  // emptied rows free their old children
    EXPECT_EQ(popover->tag_chip_count(), 0);
    EXPECT_FALSE(popover->tag_row()->is_visible());
    EXPECT_FALSE(popover->keyword_strip()->is_visible());
    EXPECT_FALSE(popover->description_label()->is_visible());
    EXPECT_EQ(popover->stats_right_label()->get_text(), "");
    // 90% of the 500 px bounds passed in this call, so the width is worked out anew on each show.
    EXPECT_DOUBLE_EQ(popover->get_popover_width(), 450);

    popover->show_for(ball, Rect(300, 100, 80, 80), bounds);
    EXPECT_DOUBLE_EQ(popover->keyword_strip()->get_scroll().x, 0.0);

    popover->show_for(nullptr, Rect(), bounds);
    EXPECT_FALSE(popover->is_visible());
    EXPECT_EQ(popover->item, nullptr);
    EXPECT_FALSE(popover->contains_global_point(Vector2(10, 10)));
}

// The panel and every keyword card fill their box with the same dark glass.
TEST(ItemDetailPopoverShow, PanelAndKeywordCardsShareTheDarkGlass) {
    eng::Stage stage;
    auto* popover = stage.get_root()->add(std::make_unique<ItemDetailPopover>());
    auto ball = std::make_shared<game::BallItem>();
    ball->keyword_ids = {"x", "copy"};
    popover->show_for(ball, Rect(300, 100, 80, 80), Rect(0, 0, 720, 1280));
    // Found by node path, so renaming either node in the popover breaks this test.
    auto* panel = popover->get_node_as<eng::Panel>("Stack/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->get_style().draw_center);
    EXPECT_FLOAT_EQ(panel->get_style().bg_color.a, 0.8f);
    // Without this count an empty row would pass, because the loop below would check nothing.
    ASSERT_EQ(popover->keyword_card_count(), 2);
    for (const auto& card : popover->keyword_row()->get_children()) {
        auto* keyword_card = dynamic_cast<eng::Panel*>(card.get());
        ASSERT_NE(keyword_card, nullptr);
        EXPECT_TRUE(keyword_card->get_style().draw_center);
        EXPECT_FLOAT_EQ(keyword_card->get_style().bg_color.a, 0.8f);
    }
}

// Sets only the relative movement and no position, so the strip has to scroll by the deltas it
// receives.
eng::InputEvent strip_event(eng::InputEventType type, int index = 0, double dx = 0.0) {
    eng::InputEvent event;
    event.type = type;
    event.index = index;
    event.relative = {dx, 0};
    return event;
}

TEST(ItemDetailPopoverStrip, SecondTouchTakesOverAndWheelStopsAtZero) {
    game::KeywordStrip strip;
    strip.set_size({300, 118});
    auto* row = strip.make_child<eng::Widget>();
    // A 1200 px row in a 300 px strip leaves 900 px to scroll, so zero is the only end these steps
    // can reach.
    row->set_min_size({1200, 100});
    row->set_size({1200, 100});
    eng::Widget::layout_tree(&strip);

    eng::InputEvent wheel;
    wheel.type = eng::InputEventType::MOUSE_WHEEL;
    wheel.wheel = {0, 1};
    strip.handle_pointer_input(wheel);
    EXPECT_DOUBLE_EQ(strip.get_scroll().x, 0.0);
    // One wheel notch down moves the strip 48 px to the right; the notch up before it had nowhere
    // to go.
    wheel.wheel = {0, -1};
    strip.handle_pointer_input(wheel);
    EXPECT_DOUBLE_EQ(strip.get_scroll().x, 48.0);

    strip.handle_pointer_input(strip_event(eng::InputEventType::TOUCH_DOWN, 0));
    strip.handle_pointer_input(strip_event(eng::InputEventType::TOUCH_DRAG, 0, -10.6));
    EXPECT_DOUBLE_EQ(strip.get_scroll().x, 58.0);  // cut to whole pixels
    strip.handle_pointer_input(strip_event(eng::InputEventType::TOUCH_DOWN, 1));
    // Touch 1 has taken over, so movement of touch 0 is ignored even though it is still down.
    strip.handle_pointer_input(strip_event(eng::InputEventType::TOUCH_DRAG, 0, -30));
    EXPECT_DOUBLE_EQ(strip.get_scroll().x, 58.0);
    // Lifting the touch that lost control must not end the scroll that touch 1 now holds.
    strip.handle_pointer_input(strip_event(eng::InputEventType::TOUCH_UP, 0));
    EXPECT_EQ(strip.scrolling_touch(), 1);
    // 58 - 100 would be -42, which is clamped to 0.
    strip.handle_pointer_input(strip_event(eng::InputEventType::TOUCH_DRAG, 1, 100));
    EXPECT_DOUBLE_EQ(strip.get_scroll().x, 0.0);
}

}  // namespace
