/*
 * Feeds touch and mouse events to a shop token and checks whether each press ends as a tap, a drag
 * or nothing. The outcome depends on the distance moved, the age of the press and the axis of a
 * surrounding scroll area, so the fixture supplies its own clock and can place the token in a
 * scroll view. Two further tests use their own tokens: one follows the swap preview out and back,
 * the other checks that picture, name and price keep clear of each other when the labels grow.
 */
#include "game/screens/widgets/shop_item_token.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/scene/stage.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/item.h"

namespace {

using game::ShopItemToken;

/// A token inside an optional scroll area, with a clock the test moves and a log of its signals.
class ShopItemTokenTest : public ::testing::Test {
protected:
    void SetUp() override {
        token->set_size({80, 80});
        // The token reads its time from now_ms, so a test ages a press by adding to that field,
        // without waiting.
        token->set_clock([this] { return now_ms; });
        token->tapped.connect([this](ShopItemToken*) { log.push_back("tap"); });
        token->drag_started.connect([this](ShopItemToken*) { log.push_back("drag"); });
    }

    /// Puts the token under a scroll area scrolling horizontally only.
    void inside_horizontal_scroll() {
        scroll = std::make_unique<eng::ScrollView>();
        scroll->set_vertical_mode(eng::ScrollView::ScrollMode::DISABLED);
        // Only ownership moves to the scroll view. The object stays where it is, so the raw token
        // pointer remains valid while owned becomes null.
        scroll->add(std::move(owned));
    }

    // The index names the finger; events that leave it out belong to finger 0.
    static eng::InputEvent touch(eng::InputEventType type, eng::Vector2 at, int index = 0) {
        eng::InputEvent event;
        event.type = type;
        event.index = index;
        event.position = at;
        return event;
    }
    static eng::InputEvent mouse_button(bool pressed, eng::Vector2 at) {
        eng::InputEvent event;
        event.type = eng::InputEventType::MOUSE_BUTTON;
        event.index = eng::MOUSE_POINTER_INDEX;
        event.button = eng::MouseButton::LEFT;
        event.pressed = pressed;
        event.position = at;
        return event;
    }
    static eng::InputEvent mouse_motion(eng::Vector2 at, bool left_held) {
        eng::InputEvent event;
        event.type = eng::InputEventType::MOUSE_MOTION;
        event.index = eng::MOUSE_POINTER_INDEX;
        // The lowest bit stands for a held left button, which is how a motion event tells dragging
        // from hovering.
        event.button_mask = left_held ? 1U : 0U;
        event.position = at;
        return event;
    }

    // Must be declared before token, since members are initialised in this order and token is
    // taken from it.
    std::unique_ptr<ShopItemToken> owned = std::make_unique<ShopItemToken>();
    ShopItemToken* token = owned.get();
    std::unique_ptr<eng::ScrollView> scroll;
    int64_t now_ms = 1000;
    std::vector<std::string> log;
};

TEST_F(ShopItemTokenTest, ShortMovesAreTapsHoweverLongTheHold) {
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_DOWN, {40, 40}));
    now_ms += 5000;
    // 57.9 - 40 = 17.9 px, just under the 18 px that start a drag, so the press can still become a
    // tap after 5 s.
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_DRAG, {57.9, 40}));
    // The press belongs to finger 0, so the release of finger 1 must neither finish nor cancel it.
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_UP, {57.9, 40}, 1));  // another finger
    EXPECT_TRUE(log.empty());
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_UP, {57.9, 40}));
    EXPECT_EQ(log, std::vector<std::string>{"tap"});

    // The mouse: motion without the button never drags; with it, 18 px does.
    log.clear();
    token->handle_pointer_input(mouse_button(true, {10, 10}));
    token->handle_pointer_input(mouse_motion({60, 10}, false));
    EXPECT_TRUE(log.empty());
    // 28 - 10 = 18 px: the limit itself already counts as a drag. The 50 px hover before it has
    // left the press intact.
    token->handle_pointer_input(mouse_motion({28, 10}, true));
    EXPECT_EQ(log, std::vector<std::string>{"drag"});
    token->handle_pointer_input(mouse_button(false, {28, 10}));
    EXPECT_EQ(log, std::vector<std::string>{"drag"});  // the drag used up the press
}

TEST_F(ShopItemTokenTest, QuickSwipeAlongTheScrollAxisIsLeftToTheScrollArea) {
    inside_horizontal_scroll();
    struct Case {
        const char* name;
        eng::Vector2 move;
        int64_t after_ms;
        std::vector<std::string> expected;
    };
    // Each move is longer than 18 px in a straight line (about 20.6 or 21.2), so only direction
    // and age decide. The first case expects no tap on release either, since the swipe has gone to
    // the scroll area.
    const std::vector<Case> cases = {
        {"along the axis within 180 ms", {20, 5}, 179, {}},
        {"along the axis after 180 ms", {20, 5}, 180, {"drag"}},
        {"across the axis at once", {5, 20}, 0, {"drag"}},
        {"exactly 45 degrees matches no axis", {15, 15}, 0, {"drag"}},
    };
    for (const Case& c : cases) {
        log.clear();
        token->handle_pointer_input(touch(eng::InputEventType::TOUCH_DOWN, {40, 40}));
        // The clock keeps running from case to case; what counts is the time since this case's own
        // press.
        now_ms += c.after_ms;
        token->handle_pointer_input(touch(eng::InputEventType::TOUCH_DRAG, eng::Vector2(40, 40) + c.move));
        token->handle_pointer_input(touch(eng::InputEventType::TOUCH_UP, eng::Vector2(40, 40) + c.move));
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(ShopItemTokenTest, TapOnlyTokenMovedEighteenPixelsReportsNothing) {
    // Turning drags off does not make the token forgiving: 58 - 40 = 18 px still ends the tap, so
    // neither signal comes.
    token->set_drag_enabled(false);
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_DOWN, {40, 40}));
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_DRAG, {40, 58}));
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_UP, {40, 58}));
    EXPECT_TRUE(log.empty());

    token->set_draggable(false);  // neither drags nor taps
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_DOWN, {40, 40}));
    token->handle_pointer_input(touch(eng::InputEventType::TOUCH_UP, {40, 40}));
    EXPECT_TRUE(log.empty());
    // A token that is not draggable must not even remember the press, or a later event could still
    // act on it.
    EXPECT_FALSE(token->has_pending_press());
}

}  // namespace

namespace {

// Plays two previews and the way home. While moved aside the token is raised and slightly shrunk;
// at the end position, scale and stacking order must all be back to what they were before the
// first preview.
TEST(ShopItemTokenSwapPreview, SlidesAsideKeepsTheFirstHomeAndRestoresTheOrder) {
    game::ShopItemToken token;
    token.set_size({80, 80});
    token.set_position({10, 20});
    token.set_z_index(2);
    token.play_swap_preview_to({100, 20}, 0.1);
    EXPECT_GE(token.get_z_index(), 6);
    token.update(0.1);
    EXPECT_NEAR(token.get_global_rect().position.x, 100, 1e-9);
    EXPECT_DOUBLE_EQ(token.get_scale().x, 0.97);
    // If this call stored the current place as home, the token would end at x = 100 instead of 10.
    token.play_swap_preview_to({200, 20}, 0.1);  // a second preview keeps the first home
    token.update(0.1);
    token.play_swap_preview_home(0.2);
    token.update(0.1);
    // Half of the 0.2 s return has passed, so the preview still counts as active; the next 0.1 s
    // finishes it.
    EXPECT_TRUE(token.is_swap_preview_active());
    token.update(0.1);
    EXPECT_FALSE(token.is_swap_preview_active());
    EXPECT_NEAR(token.get_global_rect().position.x, 10, 1e-9);
    EXPECT_DOUBLE_EQ(token.get_scale().x, 1.0);
    EXPECT_EQ(token.get_z_index(), 2);
}

// A screen sets its own label sizes after the token has laid itself out (the bag's list style):
// the grown name takes its room from the picture, not from the price below it.
TEST(ShopItemTokenLayout, ALabelThatGrowsAfterLayoutPushesThePictureNotThePrice) {
    eng::Stage stage;
    auto* token = stage.get_root()->add(std::make_unique<ShopItemToken>());
    auto item = std::make_shared<game::Item>();
    item->display_name = "Snowball";
    item->shop_cost = 4;
    token->setup(item, "inventory_item", -1);
    token->set_size({148, 184});
    // Taken before the fonts grow, as the height the picture has to give up some of.
    const double picture = token->item_visual->get_size().y;
    token->name_label->set_font_size(40);
    token->value_label->set_font_size(30);
    // No update runs between the font changes and these reads, so the layout has to follow a
    // label's new size without one.
    const eng::Rect name = token->name_label->get_rect();
    const eng::Rect value = token->value_label->get_rect();
    // The checks go through the card from top to bottom: picture, name, price, lower edge, with no
    // part overlapping the next.
    EXPECT_LE(name.end().y, value.position.y);
    EXPECT_LE(token->item_visual->get_rect().end().y, name.position.y);
    EXPECT_LE(value.end().y, token->get_size().y);
    EXPECT_LT(token->item_visual->get_size().y, picture);
}

}  // namespace
