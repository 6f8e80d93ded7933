#include <gtest/gtest.h>

#include "game/board/board_scene.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/early_finish_button.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/round_feedback.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "tests/support/board_screen_shot.h"
#include "tests/support/frame_pixels.h"

namespace {

using PlayScreenHudShot = test::BoardScreenShotTest;

// Look at play_hud_card.png: the target card dropped in, the ball strip's icons, the preview ball.
TEST_F(PlayScreenHudShot, TheTargetCardAndTheBallStripAtTheFirstShot) {
    to_shot_ready();
    frames(30);
    capture("play_hud_card");
    EXPECT_TRUE(scene->get_objectives_panel()->is_expanded());
    // The target card at the top left: its red header over the paper, and the target's digits.
    const eng::Rect card(12, 190, 272, 186);
    EXPECT_GT(frame().count_near(card, eng::Color::from_html("#d95c3d")), 10000) << "the card's header";
    EXPECT_GT(frame().count_near(card, eng::Color::from_html("#efe6cf")), 20000) << "the card's paper";
    EXPECT_GT(frame().count_near(card, eng::Color::from_html("#241c1a")), 500) << "the target's digits";
}

// Look at play_hud_early_finish.png (the hold ring and hint mid-hold, the coachmark) and
// play_hud_failure.png (the failure pop-up after its motion).
TEST_F(PlayScreenHudShot, TheEarlyFinishButtonMidHoldAndTheFailurePopup) {
    to_shot_ready();
    driver->state->run_state->score = driver->state->target_score;
    scene->launch_aimed_ball();
    frames(40);
    game::BottomActions* bar = scene->bottom_actions();
    ASSERT_TRUE(bar->is_early_finish_mode());
    game::EarlyFinishButton* button = bar->early_finish_button();
    button->set_available(true, false);
    button->show_coachmark();
    frames(20);
    capture("play_hud_coachmark");
    EXPECT_GT(frame().count_near(eng::Rect(150, 1085, 230, 30), eng::Color::from_html("#ffeb98")), 100)
        << "the coachmark's highlight over the cards";
    button->press();
    frames(24);
    capture("play_hud_early_finish");
    EXPECT_TRUE(button->is_hold_feedback_visible());
    EXPECT_GT(frame().count_near(eng::Rect(150, 1085, 230, 30), eng::Color::from_html("#fff2db")), 200)
        << "the hold hint's text";
    EXPECT_GT(frame().count_near(eng::Rect(55, 1175, 65, 65), eng::Color::from_html("#f2b840")), 2000)
        << "the amber early-finish button";
    button->release();

    scene->retry_overlay()->show_failure(1250.0, 1500.0, true);
    frames(40);
    capture("play_hud_failure");
    EXPECT_TRUE(scene->retry_overlay()->is_visible());
    // The pop-up in the middle: its orange retry button and its light texts.
    const eng::Rect popup(110, 430, 500, 360);
    EXPECT_GT(frame().count_near(popup, eng::Color::from_html("#e88c38")), 20000) << "the retry button";
    EXPECT_GT(frame().count_near(popup, eng::Color::from_html("#faf2e6")), 2000) << "the pop-up's texts";
}

// Look at play_hud_round_clear.png: the confetti and the clear banner mid-sequence.
TEST_F(PlayScreenHudShot, TheRoundClearSequence) {
    to_shot_ready();
    auto play = [](game::RoundFeedback* feedback) -> eng::Task {
        co_await feedback->show_round_clear_sequence();
    };
    scene->start_task(play(scene->round_feedback()));
    frames(45);
    capture("play_hud_round_clear");
    EXPECT_TRUE(scene->get_node("UI/ClearOverlay")->is_visible());
    // The banner's yellow letters with their dark brown outline across the middle.
    const eng::Rect banner(40, 580, 640, 90);
    EXPECT_GT(frame().count_near(banner, eng::Color::from_html("#ffdb52")), 8000) << "the banner's letters";
    EXPECT_GT(frame().count_near(banner, eng::Color::from_html("#59290d")), 12000) << "the banner's outline";
}

}  // namespace
