/*
 * Checks how the HUD widgets of the play screen move over time. A test puts a widget on a stage,
 * triggers a change and then runs the stage for short spells, looking at the state in the middle
 * of the motion and again after it. The run lengths sit on either side of the widgets' own
 * timings, so changing an animation's duration means revisiting them. Signals are counted through
 * connected lambdas, to show when they fire and that they do not fire twice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/label.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/early_finish_button.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/round_feedback.h"
#include "game/board/hud/scoreboard.h"
#include "game/board/widgets/dashed_line.h"
#include "game/board/widgets/item_visual.h"
#include "game/fx/screen/confetti_burst.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "tests/support/play_widget_stage.h"

namespace {

// ---- bottom bar ------------------------------------------------------------------------------

TEST(HudBottomActionsMotionTest, TheFirstLaunchSwapsTheBagForTheEarlyFinishButtonWithMotion) {
    test::PlayWidgetStage s;
    auto* bar = s.add(std::make_unique<game::BottomActions>());
    bar->set_size({720.0, 167.0});
    // The first flag is the wanted mode, the second asks for motion. The mode is reported at once,
    // while the buttons follow during the animation.
    bar->set_early_finish_mode(true, true);
    EXPECT_TRUE(bar->is_early_finish_mode());
    EXPECT_TRUE(bar->is_bag_button_visible()) << "the bag shrinks out first";
    EXPECT_TRUE(bar->is_switch_animating());
    s.run(0.1);
    // A repeated request without motion must not cut the switch short.
    bar->set_early_finish_mode(true, false);
    EXPECT_TRUE(bar->is_switch_animating());
    // With the 0.1 s above this makes 0.4 s, by which time the switch has ended.
    s.run(0.3);
    EXPECT_FALSE(bar->is_switch_animating());
    EXPECT_FALSE(bar->is_bag_button_visible());
    const game::EarlyFinishButton* button = bar->early_finish_button();
    EXPECT_TRUE(button->is_visible());
    EXPECT_NEAR(button->get_scale().x, 1.0, 1e-6);
    EXPECT_NEAR(button->get_tint().a, 1.0, 1e-6);
    // Once the switch is done, the bag's centre is answered with that of the button standing in
    // its place. The local centre goes through the global transform, so position and scale are
    // included.
    EXPECT_EQ(bar->get_bag_button_center(), button->get_global_transform().xform(button->get_size() * 0.5));

    // Without motion both buttons must be right immediately, so no frame is run before the checks.
    bar->set_early_finish_mode(false, false);
    EXPECT_TRUE(bar->is_bag_button_visible());
    EXPECT_FALSE(button->is_visible());
}

TEST(HudBottomActionsMotionTest, PressLooksPulseAndSettle) {
    test::PlayWidgetStage s;
    auto* bar = s.add(std::make_unique<game::BottomActions>());
    bar->set_size({720.0, 167.0});
    int taps = 0;
    int drops = 0;
    bar->drop_tapped.connect([&taps] { ++taps; });
    bar->drop_all_pressed.connect([&drops] { ++drops; });
    bar->press_drop();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(drops, 0) << "a disabled drop still taps but never launches";
    // The offset jumps with the press and the release, whereas the horn scale is animated and
    // needs time to pass before it can be checked.
    EXPECT_DOUBLE_EQ(bar->get_drop_press_offset(), game::BottomActions::DROP_BUTTON_PRESSED_OFFSET);
    s.run(0.1);
    EXPECT_GT(bar->get_horn_scale(), 1.2) << "the horns grow with the press";
    s.run(0.3);
    EXPECT_NEAR(bar->get_horn_scale(), 1.0, 1e-6);
    bar->release_drop();
    EXPECT_DOUBLE_EQ(bar->get_drop_press_offset(), 0.0);

    bar->pulse_bag_icon();
    s.run(0.1);
    // Sampled at 0.1 s, while the pulse is large; by 0.5 s it must be back at rest, or repeated
    // pulses would leave the icon enlarged.
    EXPECT_GT(bar->get_bag_icon_scale(), 1.1);
    s.run(0.4);
    EXPECT_NEAR(bar->get_bag_icon_scale(), 1.0, 1e-6);
}

// ---- early-finish button ----------------------------------------------------------------------

class EarlyFinishMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stage takes ownership and returns a plain pointer, valid as long as the fixture's
        // stage lives.
        button = s.add(std::make_unique<game::EarlyFinishButton>());
        button->set_size({80.0, 80.0});
        // Cancelled and completed are counted apart, so a test can show that a hold ended in one
        // way and not also in the other.
        button->hold_cancelled.connect([this] { ++cancelled; });
        button->hold_completed.connect([this] { ++completed; });
    }
    test::PlayWidgetStage s;
    game::EarlyFinishButton* button = nullptr;
    int cancelled = 0;
    int completed = 0;
};

TEST_F(EarlyFinishMotionTest, AReleasedHoldRunsTheRingBackFromWhereItStopped) {
    button->set_available(true);
    s.run(0.2);
    EXPECT_NEAR(button->get_disabled_mix(), 0.0, 1e-6) << "full colour once available";
    button->press();
    EXPECT_TRUE(button->is_hint_visible());
    s.run(0.5);
    button->release();
    EXPECT_EQ(cancelled, 1);
    // Half a second of hold gives 0.5 / 0.8 = 0.625 of the ring. The tolerance of 0.03 equals
    // 0.024 s, which allows for frame rounding.
    EXPECT_NEAR(button->get_displayed_hold_progress(), 0.625, 0.03);
    // The real progress drops to zero on release; what stays on show is a separate value, so a new
    // press cannot inherit the old hold.
    EXPECT_DOUBLE_EQ(button->get_hold_progress(), 0.0);
    s.run(0.2);
    EXPECT_TRUE(button->is_hold_feedback_visible()) << "the ring waits 0.28 s before running back";
    EXPECT_NEAR(button->get_displayed_hold_progress(), 0.625, 0.03);
    // Now 0.6 s after the release: the 0.28 s pause and the run back are both over.
    s.run(0.4);
    EXPECT_FALSE(button->is_hold_feedback_visible());
    EXPECT_FALSE(button->is_hint_visible());
    EXPECT_EQ(completed, 0);
}

TEST_F(EarlyFinishMotionTest, LosingAvailabilityMidHoldCancelsAndClearsAtOnce) {
    // The false skips the colour fade, so the button starts the hold fully available.
    button->set_available(true, false);
    button->press();
    s.run(0.3);
    // The fade is left on here. The hold feedback still has to vanish at once, while the grey look
    // arrives gradually and is checked 0.3 s later.
    button->set_available(false);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(button->is_hold_feedback_visible());
    s.run(0.3);
    EXPECT_NEAR(button->get_disabled_mix(), 1.0, 1e-6);
}

TEST_F(EarlyFinishMotionTest, TheCoachmarkShowsOnlyWhenAvailableAndLeavesByItself) {
    button->show_coachmark();
    EXPECT_FALSE(button->is_coachmark_visible()) << "nothing on an unavailable button";
    button->set_available(true, false);
    button->show_coachmark();
    EXPECT_TRUE(button->is_coachmark_visible());
    // The coachmark is still there at 5.5 s and gone at 6.1 s, so its own end lies between the
    // two.
    s.run(5.5);
    EXPECT_TRUE(button->is_coachmark_visible());
    s.run(0.6);
    EXPECT_FALSE(button->is_coachmark_visible());

    button->show_coachmark();
    button->press();
    EXPECT_FALSE(button->is_coachmark_visible()) << "a press hides it";
}

TEST(EarlyFinishHintTest, JitterGrowsWithTheHold) {
    EXPECT_DOUBLE_EQ(game::EarlyFinishButton::hint_jitter(0.0), 0.5);
    EXPECT_DOUBLE_EQ(game::EarlyFinishButton::hint_jitter(1.0), 4.0);
    // A straight line from 0.5 to 4.0 would pass (0.5 + 4.0) / 2 = 2.25 at the midpoint; a smaller
    // value shows that the growth starts slowly.
    EXPECT_LT(game::EarlyFinishButton::hint_jitter(0.5), 2.25) << "eases in";
}

// ---- objectives panel --------------------------------------------------------------------------

TEST(HudObjectivesMotionTest, RowsShowTheItemIconAndTheSignedCompactScore) {
    test::PlayWidgetStage s;
    auto* panel = s.add(std::make_unique<game::ObjectivesPanel>());
    auto peg = std::make_shared<game::PegItem>();
    // The peg is captured by value and so shares ownership with the panel's lookup. Any id but
    // "peg-1" gives null, as for an item that no longer exists.
    panel->set_item_lookup(
        [peg](const std::string& id) -> game::ItemRef { return id == "peg-1" ? peg : nullptr; });
    eng::Array rows;
    for (const auto& [id, score] :
         std::vector<std::pair<std::string, double>>{{"peg-1", 1250.0}, {"gone", 0.0}}) {
        eng::Dictionary row;
        row.set("item", id);
        row.set("score", score);
        rows.push_back(eng::Variant(row));
    }
    panel->update_breakdown(rows);
    ASSERT_EQ(panel->get_shown_rows(), 2);
    EXPECT_EQ(panel->row_icon(0)->get_item(), peg);
    // 1250 is shortened to 1.25K and gains a plus sign; zero, checked below, carries no sign.
    EXPECT_EQ(panel->row_label(0)->get_text(), "+1.25K");
    EXPECT_EQ(panel->row_icon(1)->get_item(), nullptr) << "an id without an item shows no icon";
    EXPECT_EQ(panel->row_label(1)->get_text(), "0");
    ASSERT_NE(panel->divider(), nullptr);
    EXPECT_TRUE(panel->divider()->is_visible()) << "the dashed rule divides score and rows";
    EXPECT_DOUBLE_EQ(panel->divider()->dash_length(), 12.0);
    EXPECT_DOUBLE_EQ(panel->divider()->thickness(), 3.0);

    panel->update_breakdown(eng::Array());
    // The icon's parent is the row itself. It can still be reached after the empty update because
    // rows are kept for reuse.
    EXPECT_FALSE(panel->row_icon(0)->get_parent()->is_visible()) << "pooled rows are hidden, not freed";
    EXPECT_FALSE(panel->divider()->is_visible()) << "no rows, no rule";
}

TEST(HudObjectivesMotionTest, ASwapSlidesTheLeavingFormOutBeforeTheOtherDropsIn) {
    test::PlayWidgetStage s;
    auto* panel = s.add(std::make_unique<game::ObjectivesPanel>());
    // Starts the expanded card dropping in with an auto-collapse to follow, which gives the toggle
    // below two things to stop.
    panel->play_intro_drop(true);
    s.run(0.1);
    // A toggle during the drop stops it and the pending auto-collapse.
    panel->set_expanded(false);
    EXPECT_FALSE(panel->is_expanded());
    // is_expanded gives the wanted form and is_expanded_form_shown the one on screen. They differ
    // while the old form slides out.
    EXPECT_TRUE(panel->is_expanded_form_shown()) << "the card is still leaving";
    s.run(0.2);
    EXPECT_FALSE(panel->is_expanded_form_shown());
    s.run(0.3);
    EXPECT_FALSE(panel->is_animating());
    panel->set_expanded(true);
    // Long enough for a leftover auto-collapse to strike; the panel staying expanded shows that it
    // was cancelled.
    s.run(2.0);
    EXPECT_TRUE(panel->is_expanded()) << "no auto-collapse after a manual toggle";
    EXPECT_TRUE(panel->is_expanded_form_shown());
}

// ---- scoreboard strip -----------------------------------------------------------------------------

TEST(HudScoreboardStripTest, EachBallIsAnItemVisualAndLaunchedOnesAreDimmed) {
    test::PlayWidgetStage s;
    auto* board = s.add(std::make_unique<game::Scoreboard>());
    board->set_size({680.0, 118.0});
    std::vector<game::ItemRef> balls;
    for (int i = 0; i < 4; ++i) {
        balls.push_back(std::make_shared<game::BallItem>());
    }
    // The second argument is the number of balls already launched: with 1, just index 0 is dimmed.
    board->set_balls(balls, 1);
    s.frame();
    eng::Widget* strip = board->ball_strip();
    ASSERT_EQ(strip->get_child_count(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* icon = dynamic_cast<game::ItemVisual*>(strip->get_child(i));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->get_item(), balls[i]);
        EXPECT_EQ(icon->get_size(), eng::Vector2(34.0, 34.0));
        EXPECT_EQ(icon->get_tint().a < 1.0, i < 1) << i;
    }
    board->set_balls(balls, 3);
    // With three launched, index 2 is the last dimmed ball. The icon is read without running a
    // frame, so the new tint applies at once.
    EXPECT_LT(strip->get_child(2)->get_tint().a, 1.0) << "retinted in place";
    EXPECT_EQ(strip->get_child_count(), 4);
}

// ---- round overlays ----------------------------------------------------------------------------------

TEST(HudRetryOverlayMotionTest, TheButtonSignalsAfterThePanelHasLeft) {
    test::PlayWidgetStage s;
    auto* overlay = s.add(std::make_unique<game::RetryOverlay>());
    overlay->set_size({720.0, 1280.0});
    int restarts = 0;
    overlay->restart_requested.connect([&restarts] { ++restarts; });
    // With the last argument false the button leads to a restart, which is why that signal is the
    // one counted.
    overlay->show_failure(10.0, 20.0, false);
    s.run(0.6);
    EXPECT_NEAR(overlay->get_panel()->get_tint().a, 1.0, 1e-6) << "the panel has popped in";
    overlay->press_button();
    // The second press falls into the exit motion and must not add a second restart.
    overlay->press_button();
    EXPECT_EQ(restarts, 0) << "the exit motion plays first";
    s.run(0.5);
    EXPECT_EQ(restarts, 1);
}

TEST(HudRoundFeedbackTest, TheClearSequencePlaysConfettiThenTheBanner) {
    test::PlayWidgetStage s;
    auto* root = s.add(std::make_unique<eng::Widget>("UI"));
    auto* confetti = root->make_child<game::ConfettiBurst>();
    auto* overlay = root->make_child<eng::Widget>("ClearOverlay");
    auto* label = overlay->make_child<eng::Label>("ClearLabel");
    auto* feedback = root->make_child<game::RoundFeedback>();
    // Setup itself hides the overlay, as the next check shows. The label is a child of the overlay
    // and so appears and vanishes with it.
    feedback->setup(confetti, overlay, label);
    EXPECT_FALSE(overlay->is_visible());
    bool done = false;
    // The coroutine gets its pointers as parameters, which are copied into its frame, and so
    // depends on no lambda captures. The flag it points to must outlive the task.
    auto sequence = [](game::RoundFeedback* f, bool* flag) -> eng::Task {
        co_await f->show_round_clear_sequence();
        *flag = true;
    };
    feedback->start_task(sequence(feedback, &done));
    s.frame();
    EXPECT_FALSE(confetti->pieces().empty()) << "the confetti bursts at once";
    // The banner follows the burst with a delay, so it is checked at about 0.4 s and must be gone
    // again, with the sequence finished, about 1.3 s later.
    s.run(0.4);
    EXPECT_TRUE(overlay->is_visible());
    s.run(1.3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(overlay->is_visible());
}

}  // namespace
