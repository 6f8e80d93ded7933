/*
 * Checks the texts, colours and layout figures of the HUD readouts without a stage or running
 * frames. Values go in through setters or static helpers and the results are read back at once, so
 * the expected numbers follow from the inputs alone. Counters for rebuilds, retints and redraws
 * show that repeating the same input does no work.
 */
#include <gtest/gtest.h>

#include "engine/core/translation.h"

#include "game/board/hud/objectives_panel.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/hud/scoreboard.h"
#include "game/board/hud/shot_countdown_overlay.h"
#include "game/items/ball_item.h"

namespace {

TEST(HudScoreboardTest, ScoreStageAndStripTexts) {
    game::Scoreboard board;
    struct Case {
        double score;
        const char* text;
    };
    // Scores are padded to six digits, negative ones show as zero, and a billion switches to the
    // compact form.
    for (const Case& c :
         {Case{1234.0, "001234"}, Case{0.0, "000000"}, Case{-5.0, "000000"}, Case{1e9, "1B"}}) {
        board.set_score(c.score);
        EXPECT_EQ(board.score_text(), c.text) << c.score;
    }
    // A negative stage is shown as 0, while the round is printed as given.
    board.set_stage(-1);
    board.set_stage_round(3);
    EXPECT_EQ(board.stage_text(), "0-3");

    const auto wide = game::Scoreboard::strip_layout(10, 200.0, 34.0);
    // Ten balls have nine gaps: (200 - 34) / 9 = 18.44 lets the strip fill the width exactly.
    EXPECT_NEAR(wide.step, 166.0 / 9.0, 1e-9);
    const auto narrow = game::Scoreboard::strip_layout(10, 100.0, 34.0);
    // Filling 100 would need a step of 66 / 9 = 7.33, so the minimum of a third of the ball size,
    // 11.33, applies. The strip is then 9 * 11.33 + 34 = 136 wide and, kept centred, starts at
    // (100 - 136) / 2 = -18.
    EXPECT_NEAR(narrow.step, 34.0 / 3.0, 1e-9);
    EXPECT_NEAR(narrow.start_x, -18.0, 1e-9);
}

TEST(HudScoreboardTest, SetBallsRebuildsOnNewIdsAndRetintsOnANewCount) {
    game::Scoreboard board;
    std::vector<game::ItemRef> balls{std::make_shared<game::BallItem>(), std::make_shared<game::BallItem>()};
    board.set_balls(balls, 0);
    // An identical call must change nothing: one rebuild from the first call and no retint.
    board.set_balls(balls, 0);
    EXPECT_EQ(board.strip_rebuild_count(), 1);
    EXPECT_EQ(board.strip_retint_count(), 0);
    board.set_balls(balls, 1);
    EXPECT_EQ(board.strip_rebuild_count(), 1);
    EXPECT_EQ(board.strip_retint_count(), 1);
    // A negative count is clamped to zero.
    board.set_balls(balls, -3);
    EXPECT_EQ(board.get_balls_landed(), 0);
}

TEST(HudCountdownTest, IntroThenSecondsInTheirColours) {
    game::ShotCountdownOverlay overlay;
    overlay.update_from_remaining(true, false, 90.0, 45.0);
    EXPECT_FALSE(overlay.is_countdown_started());
    // 45 s left was too early, and 29.5 s starts the intro. The number is shown after the intro
    // ends, so the test finishes it by hand.
    overlay.update_from_remaining(true, false, 90.0, 29.5);
    EXPECT_TRUE(overlay.is_intro_playing());
    EXPECT_EQ(overlay.get_text_color(), game::ShotCountdownOverlay::URGENT_COLOR);
    overlay.update_from_remaining(true, false, 90.0, 28.7);
    overlay.finish_intro();
    EXPECT_EQ(overlay.get_text(), "29s");
    struct Case {
        double remaining;
        const char* text;
        bool urgent;
    };
    // Seconds are rounded up and never go below 1, so 0.2 and -1.0 both read "1s". The colour
    // turns urgent from a shown 10: 9.5 reads "10s" and is urgent, 10.5 reads "11s" and is not.
    for (const Case& c : {Case{20.2, "21s", false}, Case{10.5, "11s", false}, Case{9.5, "10s", true},
                          Case{0.2, "1s", true}, Case{-1.0, "1s", true}}) {
        overlay.update_from_remaining(true, false, 90.0, c.remaining);
        EXPECT_EQ(overlay.get_text(), c.text);
        EXPECT_EQ(overlay.get_text_color(), c.urgent ? game::ShotCountdownOverlay::URGENT_COLOR
                                                     : game::ShotCountdownOverlay::NORMAL_COLOR);
    }
    // Ending the shot also clears the started state; the next shot's intro could not play
    // otherwise.
    overlay.update_from_remaining(false, false, 90.0, 5.0);
    EXPECT_FALSE(overlay.is_countdown_started());
    EXPECT_FALSE(overlay.is_visible());

    // A 20 s limit starts the intro at once and counts from 20.
    overlay.update_from_remaining(true, false, 20.0, 20.0);
    EXPECT_TRUE(overlay.is_intro_playing());
    overlay.finish_intro();
    EXPECT_EQ(overlay.get_text(), "20s");
    overlay.update_from_remaining(true, true, 20.0, 3.0);
    EXPECT_FALSE(overlay.is_visible()) << "a forced settle hides it";
}

TEST(HudObjectivesPanelTest, TargetFontRowsAndCardHeight) {
    // Four characters get 64, seven get 49 and fifteen get 24, so long targets shrink to fit.
    EXPECT_EQ(game::ObjectivesPanel::font_size_for("643K"), 64);
    EXPECT_EQ(game::ObjectivesPanel::font_size_for("1.23e36"), 49);
    EXPECT_EQ(game::ObjectivesPanel::font_size_for("123456789012345"), 24);
    struct Case {
        double height;
        int rows;
    };
    // Besides the 190 passed in, room stays free below the card. At 1802, twenty rows leave 1802 -
    // 190 - 1412 = 200, which is enough; at 661, one row would leave 661 - 190 - 272 = 199, so
    // none fits. Twenty is also the cap, as 3000 shows.
    for (const Case& c : {Case{1280.0, 11}, Case{1600.0, 16}, Case{1802.0, 20}, Case{3000.0, 20},
                          Case{661.0, 0}, Case{0.0, 0}}) {
        EXPECT_EQ(game::ObjectivesPanel::rows_that_fit(c.height, 190.0), c.rows) << c.height;
    }
    EXPECT_DOUBLE_EQ(game::ObjectivesPanel::card_height(0), 186.0);
    // The first row adds 86 and the second 60, so the step from no rows to one is larger than the
    // next.
    EXPECT_DOUBLE_EQ(game::ObjectivesPanel::card_height(1), 272.0);
    EXPECT_DOUBLE_EQ(game::ObjectivesPanel::card_height(2), 332.0);

    game::ObjectivesPanel panel;
    panel.update_score(10.0, 1500.0);
    panel.update_score(10.0, 1500.0);
    EXPECT_EQ(panel.redraw_count(), 1);
    panel.update_score(20.0, 1500.0);
    EXPECT_EQ(panel.redraw_count(), 2);
    EXPECT_EQ(panel.get_target_text(), "1.5K");
    eng::Array rows;
    for (int i = 0; i < 30; ++i) {
        rows.push_back(eng::Dictionary{{"score", 1.0}});
    }
    panel.update_breakdown(rows);
    // Thirty rows are cut to eleven, the same number as for a height of 1280 in the table above.
    EXPECT_EQ(panel.get_shown_rows(), 11);
    panel.update_breakdown({});
    EXPECT_DOUBLE_EQ(panel.get_card_height(), 186.0);
}

TEST(HudRetryOverlayTest, FailureTextsAndOneSignalPerShow) {
    EXPECT_EQ(game::RetryOverlay::value_text(1250.0, 1500.0), "1.25K / 1.5K");
    game::RetryOverlay overlay;
    int retries = 0;
    int restarts = 0;
    overlay.retry_requested.connect([&retries] { ++retries; });
    overlay.restart_requested.connect([&restarts] { ++restarts; });
    overlay.show_failure(1250.0, 1500.0, true);
    // The expected text goes through the same translation, so the check holds in any language.
    EXPECT_EQ(overlay.get_button_text(), eng::Translation::instance().tr("免费重试"));
    overlay.press_button();
    overlay.press_button();
    // Showing the overlay again re-arms the button. The double press above gave one retry, and
    // this press must give one restart.
    overlay.show_failure(1250.0, 1500.0, false);
    EXPECT_EQ(overlay.get_button_text(), eng::Translation::instance().tr("重新开始"));
    overlay.press_button();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(restarts, 1);
}

}  // namespace
