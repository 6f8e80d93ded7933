/*
 * Runs the starting-ball roll and the reward choice on a test stage whose clock the tests move by
 * hand. Where the cards matter, results are rolled into the context's state first; the overlay is
 * then bound to that context, put into the tree, and its open() started as a task. Advancing the
 * clock carries the deal and the spins forward, and the outcome is read from slots, buttons and
 * signals on the context's bus. Other tests lend the overlay an objectives panel, send touches
 * through an input router, or play the popup motion by itself.
 */
#include <gtest/gtest.h>

#include "engine/core/input_event.h"
#include "engine/core/object_id.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_input_router.h"
#include "game/board/hud/objectives_panel.h"
#include "game/flow/reward_choice_overlay.h"
#include "game/flow/start_roll_overlay.h"
#include "game/fx/screen/overlay_popup_motion.h"
#include "game/items/ball_item.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/roll_slot.h"
#include "game/screens/widgets/screen_style.h"
#include "tests/support/run_flow_fixture.h"

namespace {

using game::RewardChoiceOverlay;
using game::StartBallRollOverlay;

class OverlayTest : public ::testing::Test {
protected:
    test::RunFlowStage harness{false, false};
    std::shared_ptr<game::GameContext> context = std::make_shared<game::GameContext>();

    // Binds before the overlay enters the tree and starts open() as the overlay's own task. The
    // tree takes ownership through add, so the returned pointer is valid until the overlay is
    // freed. Tests that need something set before open() build their overlay by hand instead.
    template <class T>
    T* show() {
        auto overlay = std::make_unique<T>();
        overlay->bind(context);
        T* shown = harness.root()->add(std::move(overlay));
        shown->start_task(shown->open());
        return shown;
    }
};

TEST(OverlayTiming, DealAndSpinWaitsFollowTheCardCount) {
    EXPECT_NEAR(StartBallRollOverlay::deal_wait_seconds(4), 0.67, 1e-9);
    EXPECT_NEAR(StartBallRollOverlay::spin_wait_seconds(4), 1.28, 1e-9);
    EXPECT_NEAR(StartBallRollOverlay::deal_wait_seconds(2), 0.45, 1e-9);
    EXPECT_NEAR(StartBallRollOverlay::spin_wait_seconds(2), 0.84, 1e-9);
    EXPECT_NEAR(RewardChoiceOverlay::deal_wait_seconds(3), 0.60, 1e-9);
    EXPECT_NEAR(RewardChoiceOverlay::spin_wait_seconds(2), 0.84, 1e-9);
}

// Confirm and Skip were once plain slate boxes that looked disabled while they could be used:
// they wear the screens' button look, amber for the main choice and cream for Skip, greyed only
// while disabled.
TEST(OverlayButtons, ConfirmAndSkipWearTheScreensButtonLook) {
    using State = eng::Button::State;
    // Neither overlay is bound, opened or put into a tree: the buttons and their styles have to be
    // there from construction.
    StartBallRollOverlay roll;
    RewardChoiceOverlay reward;
    struct Case {
        eng::Button* button;
        eng::Color fill;
    };
    for (const Case& c : {Case{roll.confirm_button(), game::ScreenStyle::AMBER},
                          Case{reward.confirm_button(), game::ScreenStyle::AMBER},
                          Case{reward.skip_button(), game::ScreenStyle::CREAM}}) {
        ASSERT_NE(c.button, nullptr);
        const eng::Color normal = c.button->get_style(State::NORMAL).bg_color;
        EXPECT_EQ(normal, c.fill) << c.button->get_name();
        EXPECT_FALSE(c.button->get_style(State::DISABLED).bg_color == normal) << c.button->get_name();
        EXPECT_EQ(c.button->get_font_color(State::NORMAL), game::ScreenStyle::INK) << c.button->get_name();
    }
}

TEST_F(OverlayTest, StartingRollWaitsForTheAnimationAndTheExternalReady) {
    // Two balls: two cards shown, the other slots hidden.
    context->state->roll_starting_balls();
    // Cut down before bind and open, so that the overlay sees a roll of two from the start.
    context->state->start_roll_results.resize(2);
    int deals = 0;
    int flips = 0;
    context->bus->card_deal_audio_requested.connect([&deals] { ++deals; });
    context->bus->card_flip_audio_requested.connect([&flips] { ++flips; });
    auto overlay = std::make_unique<StartBallRollOverlay>();
    overlay->bind(context);
    overlay->set_confirm_wait_for_external_ready(true);
    StartBallRollOverlay* roll = harness.root()->add(std::move(overlay));
    int finished = 0;
    roll->roll_animation_finished.connect([&finished] { ++finished; });
    roll->start_task(roll->open());
    EXPECT_TRUE(roll->slot(1)->is_visible());
    EXPECT_FALSE(roll->slot(2)->is_visible());
    // Two cards need about 0.42 s of enter motion, 0.45 s of deals and 0.84 s of spins, some 1.7 s
    // in all. One second is therefore still inside the animation, and the 1.5 s added below goes
    // past its end.
    harness.advance(1.0);
    EXPECT_FALSE(roll->roll_animation_done);
    EXPECT_TRUE(roll->confirm_button()->is_disabled());
    // A ready before the end enables nothing yet; the end of the animation does.
    roll->mark_external_ready();
    EXPECT_TRUE(roll->confirm_button()->is_disabled());
    harness.advance(1.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(deals, 2);
    EXPECT_EQ(flips, 2);
    EXPECT_TRUE(roll->slot(0)->is_face_up());
    EXPECT_FALSE(roll->confirm_button()->is_disabled());

    int confirmed = 0;
    context->bus->start_balls_confirmed.connect([&confirmed] { ++confirmed; });
    // The id is taken while the overlay still exists, because confirming frees it and its pointer
    // cannot be asked afterwards. The second confirm comes before any time passes and must not
    // send the signal again.
    const eng::ObjectId id = roll->id();
    roll->confirm();
    roll->confirm();
    harness.advance(0.5);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(eng::is_alive(id));
}

TEST_F(OverlayTest, StartingRollWithoutTheWaitFlagEnablesConfirmAtTheEnd) {
    StartBallRollOverlay* roll = show<StartBallRollOverlay>();
    // No external ready is reported in this test. Four cards would take about 0.42 + 0.67 + 1.28 =
    // 2.4 s, so three seconds cover the whole animation.
    harness.advance(3.0);
    EXPECT_TRUE(roll->roll_animation_done);
    EXPECT_FALSE(roll->confirm_button()->is_disabled());
}

TEST_F(OverlayTest, RewardSelectionConfirmAndSkip) {
    context->state->roll_rewards();
    ASSERT_GE(context->state->reward_roll_results.size(), 3u);
    RewardChoiceOverlay* reward = show<RewardChoiceOverlay>();
    EXPECT_EQ(reward->skip_button()->get_text(), "Skip +$15");
    EXPECT_TRUE(reward->skip_button()->is_disabled());
    harness.advance(3.0);
    EXPECT_FALSE(reward->skip_button()->is_disabled());

    // Starts at -1 because 0 is a valid card index, so a pick of the first card could not be told
    // from no pick.
    int64_t picked = -1;
    int skipped = 0;
    context->bus->reward_picked.connect([&picked](int64_t index) { picked = index; });
    context->bus->reward_skipped.connect([&skipped] { ++skipped; });
    reward->confirm();  // nothing selected: nothing happens
    harness.advance(0.5);
    EXPECT_EQ(picked, -1);

    reward->slot(0)->set_selected(true);
    reward->slot(2)->set_selected(true);
    // One selection at a time: choosing card 2 has cleared card 0. Skip and Confirm then change
    // places, Skip showing while nothing is selected and Confirm while a card is.
    EXPECT_FALSE(reward->slot(0)->is_selected());
    EXPECT_EQ(reward->selected_index(), 2);
    EXPECT_EQ(reward->slot(2)->get_z_index(), 1);
    EXPECT_FALSE(reward->skip_button()->is_visible());
    EXPECT_TRUE(reward->confirm_button()->is_visible());
    reward->slot(2)->set_selected(false);
    EXPECT_EQ(reward->selected_index(), -1);
    EXPECT_TRUE(reward->skip_button()->is_visible());
    EXPECT_FALSE(reward->confirm_button()->is_visible());

    reward->slot(1)->set_selected(true);
    reward->confirm();
    // The first choice wins: a skip that follows the confirm straight away must not send a second
    // signal, or the run would get both a pick and a skip.
    reward->skip();
    harness.advance(0.5);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(skipped, 0);
}

TEST_F(OverlayTest, ARollOfTwoHidesTheThirdCard) {
    context->state->roll_rewards();
    context->state->reward_roll_results.resize(2);
    RewardChoiceOverlay* reward = show<RewardChoiceOverlay>();
    harness.advance(3.0);
    EXPECT_FALSE(reward->slot(2)->is_visible());
    EXPECT_TRUE(reward->slot(1)->is_face_up());
    EXPECT_TRUE(reward->slot(1)->is_enabled());
}

TEST_F(OverlayTest, TheLentObjectivesPanelComesBackWhenTheOverlayIsFreed) {
    context->state->roll_rewards();
    auto* screen = harness.root()->make_child<eng::Widget>("Screen");
    // A sibling in front gives the panel index 1, and the next lines give it z index 3, so a panel
    // put back at the front or with its z index reset would show in the last checks.
    screen->make_child<eng::Widget>("Before");
    auto* panel = screen->make_child<game::ObjectivesPanel>();
    panel->set_z_index(3);
    auto* area = harness.root()->make_child<eng::Widget>("Area");
    auto overlay = std::make_unique<RewardChoiceOverlay>();
    overlay->bind(context);
    overlay->set_objectives_panel(panel);
    RewardChoiceOverlay* reward = area->add(std::move(overlay));
    reward->start_task(reward->open());
    // The panel becomes the overlay's sibling under area, not its child, so it is not freed along
    // with the overlay. Handing it back is still the overlay's task, checked after free_later has
    // taken effect in the next frame.
    EXPECT_EQ(panel->get_parent(), area);
    EXPECT_EQ(panel->get_z_index(), RewardChoiceOverlay::OBJECTIVES_PANEL_Z_INDEX);
    reward->free_later();
    harness.frame();
    EXPECT_EQ(panel->get_parent(), screen);
    EXPECT_EQ(panel->get_index(), 1);
    EXPECT_EQ(panel->get_z_index(), 3);
}

TEST_F(OverlayTest, CardsTurnOneByOneAndOnlyRewardCardsTakeATouch) {
    context->state->roll_starting_balls();
    ASSERT_GE(context->state->start_roll_results.size(), 3u);
    StartBallRollOverlay* roll = show<StartBallRollOverlay>();
    // Enter motion (0.42 s after one frame) and two frames, then the deals; card 2 turns
    // 0.4 + 2 x 0.22 + 0.1 s after the spins start.
    std::vector<double> turned;
    // The callbacks read this clock by reference. It moves on after each frame, so every stamp is
    // the time at which its frame began; that shift is the same for all three and drops out of the
    // differences.
    double clock = 0.0;
    for (int i = 0; i < 3; ++i) {
        roll->slot(i)->flip_revealed.connect([&turned, &clock] { turned.push_back(clock); });
    }
    while (clock < 3.0) {
        harness.frame();
        clock += test::RunFlowStage::FRAME;
    }
    ASSERT_EQ(turned.size(), 3u);
    // A card can turn only on a frame, so the gaps are rounded to whole frames and need this
    // tolerance.
    EXPECT_NEAR(turned[1] - turned[0], game::RollSlot::SPIN_INDEX_DELAY, 0.02);
    EXPECT_NEAR(turned[2] - turned[0], 2 * game::RollSlot::SPIN_INDEX_DELAY, 0.02);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(roll->slot(i)->is_enabled()) << i;
        EXPECT_EQ(roll->slot(i)->get_item(), context->state->start_roll_results[static_cast<size_t>(i)]);
    }
}

TEST_F(OverlayTest, CardsFlyInFromTheDeck) {
    context->state->roll_rewards();
    RewardChoiceOverlay* reward = show<RewardChoiceOverlay>();
    // The deal of card 0 starts once the enter motion and one frame are over.
    harness.advance(0.46);
    game::RollSlot* card = reward->slot(0);
    const eng::Vector2 deck =
        reward->get_node_as<eng::Widget>("Margin/VBox/DeckSlot/CardDeck")->get_global_rect().center();
    // The offset that would put the card's centre on the deck's centre, and so the furthest the
    // body may be from its place. Positive y points down: the deck lies below the cards, and the
    // offset shrinks to zero as the card flies up.
    const eng::Vector2 expected = deck - card->get_global_rect().center();
    // Part of the way out of the deck, not yet at its place.
    EXPECT_GT(card->body_offset().y, 0.0);
    EXPECT_LE(card->body_offset().y, expected.y + 1e-6);
    harness.advance(1.0);
    EXPECT_EQ(card->body_offset(), eng::Vector2());
}

eng::InputEvent touch(eng::Vector2 at, bool down) {
    eng::InputEvent event;
    event.type = down ? eng::InputEventType::TOUCH_DOWN : eng::InputEventType::TOUCH_UP;
    event.position = at;
    return event;
}

TEST_F(OverlayTest, ALongPressShowsTheRewardAndAPressElsewhereHidesIt) {
    context->state->roll_rewards();
    auto* area = harness.root()->make_child<eng::Widget>("Area");
    area->set_rect(eng::Rect(0, 0, 720, 1280));
    auto overlay = std::make_unique<RewardChoiceOverlay>();
    overlay->bind(context);
    RewardChoiceOverlay* reward = area->add(std::move(overlay));
    reward->start_task(reward->open());
    harness.advance(3.0);
    reward->show_item_detail(7);  // not a rolled reward
    EXPECT_EQ(reward->detail_popover(), nullptr);

    eng::WidgetInputRouter router(harness.stage);
    game::RollSlot* card = reward->slot(1);
    const eng::Vector2 on_card = card->get_global_rect().center();
    harness.stage.push_input(touch(on_card, true));
    // The finger stays down for half a second with no TOUCH_UP, which is what makes this a long
    // press and not a tap.
    harness.advance(0.5);
    game::ItemDetailPopover* popover = reward->detail_popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->is_visible());
    EXPECT_EQ(popover->item, context->state->reward_roll_results[1]);
    EXPECT_EQ(popover->get_parent(), area);
    harness.stage.push_input(touch(on_card, false));
    EXPECT_FALSE(card->is_selected());  // the long press does not also select

    // A press on the card keeps the details; a press on an empty corner hides them.
    harness.stage.push_input(touch(on_card, true));
    harness.stage.push_input(touch(on_card, false));
    EXPECT_TRUE(popover->is_visible());
    harness.stage.push_input(touch(eng::Vector2(4, 1270), true));
    EXPECT_FALSE(popover->is_visible());

    // The popover hangs from area, so freeing the overlay does not remove it as a child would be;
    // the overlay has to see to it. Two frames leave time for both to go.
    const eng::ObjectId popover_id = popover->id();
    reward->free_later();
    harness.frame();
    harness.frame();
    EXPECT_FALSE(eng::is_alive(popover_id));
}

// Wraps a motion so a test can see when it ends: done is set after the awaited task has finished.
// The coroutine keeps just the pointers, so target and done must outlive it.
eng::Task play(eng::Widget* target, bool enter, bool* done) {
    if (enter) {
        eng::Task motion = game::OverlayPopupMotion::play_enter(target);
        co_await motion;
    } else {
        eng::Task motion = game::OverlayPopupMotion::play_exit(target);
        co_await motion;
    }
    *done = true;
}

TEST_F(OverlayTest, PopupMotionEndsAtRestOrOneViewportBelow) {
    auto* panel = harness.root()->make_child<eng::Widget>("Panel");
    panel->set_rect(eng::Rect(100, 200, 300, 400));
    bool entered = false;
    panel->start_task(play(panel, true, &entered));
    harness.advance(0.2);
    EXPECT_FALSE(entered);
    harness.advance(0.4);
    ASSERT_TRUE(entered);
    EXPECT_EQ(panel->get_position(), eng::Vector2(100, 200));
    EXPECT_FLOAT_EQ(panel->get_tint().a, 1.0f);

    bool exited = false;
    panel->start_task(play(panel, false, &exited));
    harness.advance(0.2);
    EXPECT_FALSE(exited);
    harness.advance(0.1);
    ASSERT_TRUE(exited);
    // The exit moves the panel down by a whole viewport height from where it rested, which takes
    // it off the screen from any starting height, and it ends fully transparent.
    EXPECT_EQ(panel->get_position(), eng::Vector2(100, 200 + eng::Widget::viewport_size().y));
    EXPECT_FLOAT_EQ(panel->get_tint().a, 0.0f);
}

}  // namespace

namespace {

// The play screen's target card spans the whole screen so its slots can sit anywhere; lent to
// the reward choice it is drawn above the cards, and a tap on a card must still reach the card.
TEST_F(OverlayTest, TheLentTargetCardLeavesTheRewardCardsAndSkipToTheTouch) {
    context->state->roll_rewards();
    auto* screen = harness.root()->make_child<eng::Widget>("Screen");
    screen->set_rect(eng::Rect(0, 0, 720, 1280));
    auto* panel = screen->make_child<game::ObjectivesPanel>();
    panel->set_rect(eng::Rect(0, 0, 720, 1280));
    panel->show();
    auto* area = harness.root()->make_child<eng::Widget>("Area");
    area->set_rect(eng::Rect(0, 0, 720, 1280));
    auto overlay = std::make_unique<RewardChoiceOverlay>();
    overlay->bind(context);
    overlay->set_objectives_panel(panel);
    RewardChoiceOverlay* reward = area->add(std::move(overlay));
    reward->start_task(reward->open());
    harness.advance(3.0);
    ASSERT_EQ(panel->get_parent(), area);

    eng::WidgetInputRouter router(harness.stage);
    // The collapsed tab still takes its own touch.
    const eng::Vector2 on_tab = panel->get_global_rect().position + eng::Vector2(20, 200);
    EXPECT_FALSE(panel->is_expanded());
    harness.stage.push_input(touch(on_tab, true));
    harness.stage.push_input(touch(on_tab, false));
    EXPECT_TRUE(panel->is_expanded());
    panel->set_expanded(false);
    // Time for the collapse to finish, so the card is tapped with the panel back in its collapsed
    // state. The panel's rectangle still spans the screen and covers the card's centre.
    harness.advance(1.0);

    const eng::Vector2 on_card = reward->slot(2)->get_global_rect().center();
    harness.stage.push_input(touch(on_card, true));
    harness.stage.push_input(touch(on_card, false));
    EXPECT_TRUE(reward->slot(2)->is_selected());
    EXPECT_EQ(reward->selected_index(), 2);

    bool picked = false;
    // Another index would leave this false, so the check proves which card was picked as well as
    // that a pick came.
    context->bus->reward_picked.connect([&picked](int64_t index) { picked = index == 2; });
    // Confirm is hidden until a card is selected, so this tap has to come after the one on the
    // card.
    const eng::Vector2 on_confirm = reward->confirm_button()->get_global_rect().center();
    harness.stage.push_input(touch(on_confirm, true));
    harness.stage.push_input(touch(on_confirm, false));
    harness.advance(1.5);
    EXPECT_TRUE(picked);
}

}  // namespace
