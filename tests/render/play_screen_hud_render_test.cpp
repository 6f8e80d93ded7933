#include <gtest/gtest.h>

#include "game/board/board_scene.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/early_finish_button.h"
#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/round_feedback.h"
#include "game/run/game_state.h"
#include "game/items/run_state.h"
#include "tests/support/board_screen_shot.h"

namespace {

using PlayScreenHudShot = test::BoardScreenShotTest;

// Look at play_hud_card.png: the target card dropped in, the ball strip's icons, the preview ball.
TEST_F(PlayScreenHudShot, TheTargetCardAndTheBallStripAtTheFirstShot) {
    to_shot_ready();
    frames(30);
    capture("play_hud_card");
    EXPECT_TRUE(scene->get_objectives_panel()->is_expanded());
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
    button->press();
    frames(24);
    capture("play_hud_early_finish");
    EXPECT_TRUE(button->is_hold_feedback_visible());
    button->release();

    scene->retry_overlay()->show_failure(1250.0, 1500.0, true);
    frames(40);
    capture("play_hud_failure");
    EXPECT_TRUE(scene->retry_overlay()->is_visible());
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
}

}  // namespace
