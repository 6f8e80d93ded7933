/*
 * Drives the board scene through rounds against a fake round port, so a test decides how long a
 * ball stays up, what work is pending and whether a launch finds a body. The scene moves from
 * round entry to shot ready, then through resolving and bucket refresh for each shot, and at last
 * to round finishing. Time passes only when the harness steps frames, which makes the timing
 * checks repeatable. The port counts calls by name, while the fixture gathers bus signals in its
 * counters and lists.
 */
#include "game/board/board_scene.h"

#include <gtest/gtest.h>

#include "engine/core/translation.h"

#include <string>
#include <vector>

#include "game/board/hud/bottom_actions.h"
#include "game/board/hud/retry_overlay.h"
#include "game/board/scene/board_overlays.h"
#include "game/items/run_state.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "tests/support/play_screen_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using game::BoardTurnPhase;
using FlowState = game::GameState::FlowState;

class BoardSceneRoundTest : public ::testing::Test {
protected:
    void SetUp() override { connect_bus(); }
    // The connections hang on the bus and not on the scene, so the counters carry on when a test
    // builds a new screen: the retry test sees the failures go from one to two.
    void connect_bus() {
        h.context->bus->feedback_text_requested.connect(
            [this](const std::string& text, eng::Vector2, eng::Color) { feedback.push_back(text); });
        h.context->bus->round_cleared.connect([this] { ++cleared; });
        h.context->bus->round_failed.connect([this] { ++failed; });
        h.context->bus->round_retry_requested.connect([this] { ++retries; });
        h.context->bus->haptic_feedback_requested.connect(
            [this](double amount) { haptics.push_back(amount); });
    }
    /// Every landing scores `amount` the way the feedback presenter does.
    void score_on_land(double amount) {
        // The handler stays on the port and runs for later landings too, until it is replaced. The
        // score is added before the text is queued, so the scene sees the new total when it
        // reacts.
        h.port->on_land = [this, amount] {
            h.run().score += amount;
            h.scene->queue_score_text(amount, {360.0, 900.0});
        };
    }
    void start_round() {
        h.scene->begin_round();
        ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 5.0));
    }
    /// Launches every ball, each after the board is ready again, until round finishing.
    void play_all_shots() {
        while (h.scene->turn_phase() != BoardTurnPhase::ROUND_FINISHING) {
            // A wait that times out returns from this helper, so a board that never becomes ready
            // cannot keep the loop running. Round finishing ends the wait as well, because no drop
            // is allowed after the last ball.
            ASSERT_TRUE(h.run_until([this] {
                return h.scene->can_player_drop() || h.scene->turn_phase() == BoardTurnPhase::ROUND_FINISHING;
            }));
            if (h.scene->turn_phase() != BoardTurnPhase::ROUND_FINISHING) {
                h.scene->launch_aimed_ball();
            }
        }
    }

    test::PlayScreenHarness h;
    std::vector<std::string> feedback;
    // Pulse strengths in the order they arrived, kept singly so that tests can tell one summed
    // pulse from several small ones.
    std::vector<double> haptics;
    int cleared = 0;
    int failed = 0;
    int retries = 0;
};

TEST_F(BoardSceneRoundTest, ARoundPlaysShotByShotToCleared) {
    const size_t balls = h.run().equipped_ball_ids.size();
    // A second ball is needed for the refresh between shots, which is checked below.
    ASSERT_GE(balls, 2u);
    h.scene->begin_round();
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::ROUND_ENTRY);
    h.run_seconds(0.3);
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::ROUND_ENTRY) << "the first shot waits for the entry";
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 2.0));
    EXPECT_EQ(h.state().flow_state(), FlowState::BOARD_READY);
    EXPECT_EQ(h.scene->pending_balls().size(), balls);
    EXPECT_EQ(h.port->count("round_start"), 1);

    // Spreads the target over the balls, with one point more for each so that rounding cannot
    // leave the sum short. For a target of 300 and three balls each landing gives 101, in total
    // 303.
    score_on_land(h.state().target_score / static_cast<double>(balls) + 1.0);
    h.scene->launch_aimed_ball();
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::SHOT_RESOLVING);
    EXPECT_EQ(h.state().flow_state(), FlowState::RESOLVING);
    EXPECT_EQ(h.port->count("launch_ready"), 1);
    h.scene->launch_aimed_ball();  // a ball is on the board: nothing
    EXPECT_EQ(h.port->count("drop_ball"), 1);

    // Round start has already placed the pegs once, so the refresh is measured as a difference.
    const int pegs_before = h.port->count("setup_pegs");
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::BUCKET_REFRESH, 2.0));
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 3.0));
    EXPECT_EQ(h.port->count("setup_pegs"), pegs_before + 1) << "pegs placed anew between shots";
    EXPECT_EQ(h.state().flow_state(), FlowState::BOARD_SHOT_READY);

    play_all_shots();
    // The count includes the ball launched by hand above; the refused second launch must not show
    // up in it.
    EXPECT_EQ(h.port->count("drop_ball"), static_cast<int>(balls));
    EXPECT_EQ(h.port->count("round_over"), 1);
    EXPECT_EQ(h.state().flow_state(), FlowState::CLEARING);
    // Read while the clear sequence is still playing, because the run moves to another round when
    // it ends.
    const int64_t round_before = h.run().level_round;
    ASSERT_TRUE(h.run_until([this] { return cleared == 1; }, 3.0))
        << "the clear sequence ends, then the run moves on";
    EXPECT_NE(h.run().level_round, round_before);
    EXPECT_EQ(failed, 0);
}

TEST_F(BoardSceneRoundTest, AFailedRoundRetriesOnceThenOffersOnlyTheRestart) {
    const double target = h.state().target_score;
    // No landing score is set up in this test, so a target above zero is enough to make the round
    // fail.
    ASSERT_GT(target, 0.0);
    start_round();
    play_all_shots();
    ASSERT_TRUE(h.run_until([this] { return failed == 1; }, 2.0));
    EXPECT_EQ(h.state().flow_state(), FlowState::FAILED);
    EXPECT_EQ(h.port->count("round_over_relics"), 1);
    game::RetryOverlay* overlay = h.scene->retry_overlay();
    EXPECT_TRUE(overlay->is_visible());
    EXPECT_TRUE(overlay->is_retry_available());
    // The expected label goes through the same translation lookup as the button, so the check
    // holds in whichever language is loaded.
    EXPECT_EQ(overlay->get_button_text(), eng::Translation::instance().tr("免费重试"));
    EXPECT_FALSE(h.scene->bottom_actions()->is_drop_enabled());

    overlay->press_button();
    // The second press falls into the exit motion and must be ignored, or the run would be asked
    // to retry twice.
    overlay->press_button();
    h.run_seconds(0.5);  // the panel's exit motion plays before the request
    ASSERT_EQ(retries, 1) << "one press, one request";

    // The run flow restores the snapshot and shows a new play screen.
    ASSERT_TRUE(h.state().retry_current_round());
    h.make_screen();
    start_round();
    play_all_shots();
    ASSERT_TRUE(h.run_until([this] { return failed == 2; }, 2.0));
    // The new screen has its own overlay, so the pointer is fetched again; the old one belongs to
    // the screen that was replaced.
    overlay = h.scene->retry_overlay();
    EXPECT_FALSE(overlay->is_retry_available());
    EXPECT_EQ(overlay->get_button_text(), eng::Translation::instance().tr("重新开始"));
    int restarts = 0;
    h.scene->new_run_requested().connect([&restarts] { ++restarts; });
    overlay->press_button();
    overlay->press_button();
    h.run_seconds(0.5);
    EXPECT_EQ(restarts, 1);
    // The second overlay press asks for a new run through the scene's own signal, so the retry
    // count on the bus must not move.
    EXPECT_EQ(retries, 1);
}

TEST_F(BoardSceneRoundTest, EarlyFinishAfterTheTargetEndsTheRoundWithTheRestUnlaunched) {
    const size_t balls = h.run().equipped_ball_ids.size();
    start_round();
    EXPECT_FALSE(h.scene->can_request_early_finish()) << "not before the first launch";
    // The landing is worth the whole target, so the round is won by the first ball however many
    // are left.
    score_on_land(h.state().target_score);
    h.scene->launch_aimed_ball();
    // Completed while the ball is still on the board: waits for the settle.
    h.run().score = h.state().target_score;
    // The hold has two steps. Its start already blocks drops, and its completion records the
    // request, which takes effect only when the ball on the board has settled.
    h.scene->on_early_finish_hold_started();
    EXPECT_FALSE(h.scene->can_player_drop());
    h.scene->on_early_finish_hold_completed();
    EXPECT_TRUE(h.scene->is_early_finish_requested());
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::SHOT_RESOLVING);
    EXPECT_FALSE(h.scene->can_request_early_finish()) << "a second hold is refused";
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::ROUND_FINISHING, 2.0));
    // With four balls, one is launched and three are handed over as unlaunched, beginning with the
    // second of the loadout.
    EXPECT_EQ(h.port->unlaunched.size(), balls - 1);
    EXPECT_EQ(h.port->unlaunched.front(), h.run().equipped_ball_ids[1]);
    EXPECT_EQ(h.port->count("drop_ball"), 1);
    EXPECT_EQ(h.port->count("setup_pegs"), 1) << "no refresh between shots after an early finish";
    ASSERT_TRUE(h.run_until([this] { return cleared == 1; }, 3.0));
    ASSERT_FALSE(haptics.empty());
    // Other pulses land in the same list, so the value is searched for instead of being expected
    // at a fixed position.
    EXPECT_NE(std::find(haptics.begin(), haptics.end(), 35.0), haptics.end());
}

TEST_F(BoardSceneRoundTest, AStalledShotCountsDownThreeTwoOneThenTimesOut) {
    // The last message is compared as literal text, so the shipped texts have to be in place
    // before the countdown runs.
    test::ScopedShippedTexts shipped_texts;
    start_round();
    h.port->ball_physics_frames = -1;  // never lands
    h.scene->launch_aimed_ball();
    // The steps stop a tenth of a second before and after the six second mark, so the check does
    // not hang on a single frame. From there the messages come at about 6, 7, 8 and 9 seconds.
    h.run_seconds(5.9);
    EXPECT_TRUE(feedback.empty());
    h.run_seconds(0.2);
    EXPECT_EQ(feedback, (std::vector<std::string>{"3"}));
    h.run_seconds(1.0);
    EXPECT_EQ(feedback, (std::vector<std::string>{"3", "2"}));
    h.run_seconds(1.0);
    EXPECT_EQ(feedback, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(h.port->timeouts, 0);
    h.run_seconds(1.0);
    EXPECT_EQ(feedback, (std::vector<std::string>{"3", "2", "1", "Timeout"}));
    EXPECT_EQ(h.port->timeouts, 1);
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::BUCKET_REFRESH, 0.2)) << "settles once nothing is pending";
}

TEST_F(BoardSceneRoundTest, AScoreDuringTheStallCountdownStopsIt) {
    start_round();
    h.port->ball_physics_frames = -1;
    h.scene->launch_aimed_ball();
    // At 6.6 seconds the countdown has begun but is still far from its timeout.
    h.run_seconds(6.6);
    ASSERT_TRUE(h.scene->is_stall_countdown_active());
    h.scene->queue_score_text(5.0, {});
    EXPECT_FALSE(h.scene->is_stall_countdown_active());
    h.scene->queue_score_text(0.0, {});
    // Without a reset the timer would now stand near 7.1 seconds, 6.6 plus 0.5. Reset by the five
    // point score, it has counted only the last half second.
    h.run_seconds(0.5);
    EXPECT_LT(h.scene->no_score_stall_seconds(), 0.6)
        << "a zero score is no progress, a real one reset the timer";
}

TEST_F(BoardSceneRoundTest, TheSettleWaitsForEveryKindOfPendingWork) {
    start_round();
    h.port->ball_physics_frames = 2;
    // Pairs a label with a pointer to one of the fake port's flags, so that one loop body can hold
    // the shot open for a different reason on each pass.
    struct Hold {
        const char* what;
        bool test::PlayScreenFakeRoundPort::*flag;
    };
    for (const Hold& hold :
         {Hold{"actions", &test::PlayScreenFakeRoundPort::pending_actions},
          Hold{"world mutations", &test::PlayScreenFakeRoundPort::pending_mutations},
          Hold{"refires and relays", &test::PlayScreenFakeRoundPort::pending_delayed_spawns}}) {
        SCOPED_TRACE(hold.what);
        ASSERT_TRUE(h.run_until([this] { return h.scene->can_player_drop(); }, 3.0));
        h.port->*hold.flag = true;
        h.scene->launch_aimed_ball();
        // Half a second is ample for a ball that lands after two physics frames. With no ball
        // active, the raised flag is the one thing left that keeps the shot open.
        h.run_seconds(0.5);
        EXPECT_EQ(h.port->active, 0);
        EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::SHOT_RESOLVING);
        h.port->*hold.flag = false;
        // A single frame must do: the settle is checked again each frame and adds no wait of its
        // own once the flag drops.
        h.frame();
        EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::BUCKET_REFRESH);
    }

    // Bucket card changes keep the shot open until their animations (0.78 + 0.24 s each) end. The
    // first request runs at once; two more for one bucket while it waits give one more change.
    ASSERT_TRUE(h.run_until([this] { return h.scene->can_player_drop(); }, 3.0));
    eng::Node* buckets = h.scene->get_node("Board/BucketsContainer");
    eng::Node* first = buckets->make_child<eng::Node>("Bucket");
    eng::Node* second = buckets->make_child<eng::Node>("Bucket");
    h.scene->launch_aimed_ball();
    h.scene->queue_bucket_card_refresh(first);
    h.scene->queue_bucket_card_refresh(second);
    h.scene->queue_bucket_card_refresh(second);
    EXPECT_TRUE(h.scene->is_bucket_card_refresh_busy());
    // Two changes take 2 × 1.02 = 2.04 seconds, so the shot is still open at 1.9. The next wait
    // ends at 2.5, which leaves no room for a third change, as that would last until 3.06.
    h.run_seconds(1.9);
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::SHOT_RESOLVING);
    // The last ball: the settle goes straight to round finishing.
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::ROUND_FINISHING, 0.6)) << "two changes, not three";
}

TEST_F(BoardSceneRoundTest, ACardChangeQueuedDuringTheBetweenShotRefreshPlaysAndFreesTheNextDrop) {
    start_round();
    eng::Node* bucket = h.scene->get_node("Board/BucketsContainer")->make_child<eng::Node>("Bucket");
    h.scene->launch_aimed_ball();
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::BUCKET_REFRESH, 2.0));
    // A rule changed a card while the pegs and buckets were being set up anew.
    h.scene->queue_bucket_card_refresh(bucket);
    EXPECT_TRUE(h.scene->is_bucket_card_refresh_busy());
    // Shot ready alone does not allow a drop: the waiting card change still blocks it, so the
    // phase and the drop are awaited one after the other.
    ASSERT_TRUE(h.run_until_phase(BoardTurnPhase::SHOT_READY, 3.0));
    ASSERT_TRUE(h.run_until([this] { return h.scene->can_player_drop(); }, 2.0))
        << "the waiting card change plays once the refresh lets go, and then the player drops again";
    EXPECT_FALSE(h.scene->is_bucket_card_refresh_busy());
}

TEST_F(BoardSceneRoundTest, ALaunchWithoutAFreeBodySettlesAtTheNextFrame) {
    start_round();
    // The launch puts no ball on the board, so there is no landing to wait for and the shot must
    // close by itself instead of stalling.
    h.port->drop_finds_body = false;
    h.scene->launch_aimed_ball();
    h.frame();
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::BUCKET_REFRESH);
}

TEST_F(BoardSceneRoundTest, AutoFireDropsTheFrontBallWithoutAddedVelocity) {
    // Set before the round begins, so that the first shot ready phase already fires. The test
    // makes no launch call of its own.
    h.scene->set_scripted_run(true, false);
    int requests = 0;
    h.context->bus->drop_all_requested.connect([&requests] { ++requests; });
    h.scene->begin_round();
    ASSERT_TRUE(h.run_until([this] { return h.port->count("drop_ball") == 1; }, 3.0));
    EXPECT_EQ(h.port->drop_velocities[0], eng::Vector2());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(h.scene->is_drop_all_running());
    // Entering shot ready stops drop-all, and an auto-firing run starts it again for the next
    // ball, so a scripted round never waits for a player.
    ASSERT_TRUE(h.run_until([this] { return h.port->count("drop_ball") == 2; }, 6.0));
    EXPECT_EQ(h.port->drop_velocities[1], eng::Vector2());
    EXPECT_EQ(requests, 2);
}

TEST_F(BoardSceneRoundTest, PracticeShotOnlyReportsItsEnd) {
    // The mode has to be chosen before the round starts. The balls score nothing here, which in a
    // normal round would end in failure.
    h.scene->set_round_mode(game::RoundMode::PRACTICE);
    int finished = 0;
    h.scene->practice_shot_finished().connect([&finished] { ++finished; });
    start_round();
    play_all_shots();
    ASSERT_TRUE(h.run_until([&finished] { return finished == 1; }, 2.0));
    // Leaves time for a late failure signal, which must not follow the practice end.
    h.run_seconds(0.5);
    EXPECT_EQ(failed, 0);
    EXPECT_NE(h.state().flow_state(), FlowState::FAILED);
    EXPECT_FALSE(h.scene->bottom_actions()->is_early_finish_mode()) << "never in practice";
}

TEST_F(BoardSceneRoundTest, HudUpdatesAreThrottledWhileResolvingAndScoreHapticsSummed) {
    start_round();
    // A ball that never lands keeps the scene in the resolving phase, where the throttle applies.
    h.port->ball_physics_frames = -1;
    h.scene->launch_aimed_ball();
    const int64_t before = h.scene->hud_update_count();
    for (int i = 0; i < 60; ++i) {
        h.scene->request_hud_update();
        h.frame();
    }
    // Sixty requests in sixty frames may give 15 to 20 updates, which is one for every three to
    // four frames.
    EXPECT_LE(h.scene->hud_update_count() - before, 20);
    EXPECT_GE(h.scene->hud_update_count() - before, 15);

    // Earlier pulses are dropped so that the list holds only those from the scores below.
    haptics.clear();
    h.scene->queue_score_text(10.0, {});
    h.scene->queue_score_text(10.0, {});
    h.frame();
    h.scene->queue_score_text(10.0, {});
    h.frame();
    h.frame();
    // Three scores of 10, spread over two frames, come out as one pulse of 30. A pulse sent on the
    // first frame would have left 20 and 10 instead.
    EXPECT_EQ(haptics, (std::vector<double>{30.0}));
}

TEST_F(BoardSceneRoundTest, BoardSoundsAreThinnedByTheClock) {
    int pegs = 0;
    int buckets = 0;
    h.context->bus->peg_impact_audio_requested.connect([&pegs] { ++pegs; });
    h.context->bus->bucket_land_audio_requested.connect([&buckets](double) { ++buckets; });
    // The handlers take the time in seconds as an argument, so no frames are stepped. Peg hits
    // 0.03 apart give one sound, while bucket landings 0.1 apart give two.
    h.scene->on_board_peg_impacted_audio(10.0);
    h.scene->on_board_peg_impacted_audio(10.03);
    h.scene->on_board_bucket_landed_audio(10.0);
    h.scene->on_board_bucket_landed_audio(10.1);
    EXPECT_EQ(pegs, 1);
    EXPECT_EQ(buckets, 2);
    h.scene->apply_settings({{"sfx_volume", 0.0}});
    // Ten seconds after the last peg sound the thinning no longer applies, so only the zero volume
    // can keep this one silent.
    h.scene->on_board_peg_impacted_audio(20.0);
    EXPECT_EQ(pegs, 1);
}

TEST_F(BoardSceneRoundTest, NothingAdvancesWhileTheTreeIsPaused) {
    start_round();
    // The ball would land on the first physics frame, so even one step that slipped through the
    // pause would show in the active count.
    h.port->ball_physics_frames = 1;
    h.scene->launch_aimed_ball();
    h.scene->queue_feedback_text("held", {});
    h.stage.set_paused(true);
    h.run_seconds(1.0);
    EXPECT_EQ(h.port->active, 1);
    EXPECT_EQ(h.scene->turn_phase(), BoardTurnPhase::SHOT_RESOLVING);
    EXPECT_TRUE(feedback.empty());
    h.stage.set_paused(false);
    h.run_seconds(0.2);
    EXPECT_EQ(feedback, (std::vector<std::string>{"held"}));
}

}  // namespace

namespace {

TEST_F(BoardSceneRoundTest, TheBagOpensTheEditorOnlyBeforeTheFirstLaunchAndItsCloseReadiesTheBoard) {
    // A plain node under the editor's scene key is enough, since the test looks only at opening,
    // closing and the queue.
    h.stage.scenes().register_scene(game::BoardOverlays::EDIT_SCENE,
                                    [] { return std::make_unique<eng::Node>("Edit"); });
    start_round();
    h.scene->on_edit_requested();
    ASSERT_NE(h.scene->get_current_edit_scene(), nullptr);
    // Counted with the editor already open, so a second overlay would raise the number.
    const int ui_children = h.scene->get_node("UI")->get_child_count();
    h.scene->on_edit_requested();
    EXPECT_EQ(h.scene->get_node("UI")->get_child_count(), ui_children) << "one overlay at a time";
    h.frame();
    EXPECT_FALSE(h.scene->is_aim_live()) << "no aim while the editor is open";
    // The loadout shrinks while the editor is open, so the queue can match it afterwards only if
    // closing rebuilds it.
    h.run().equipped_ball_ids.pop_back();
    h.context->bus->edit_done_requested.emit();
    EXPECT_EQ(h.scene->get_current_edit_scene(), nullptr);
    EXPECT_EQ(h.scene->pending_balls(), h.run().equipped_ball_ids) << "the queue follows the new loadout";
    // Set after the editor has closed but before the next frame. That frame makes the aim live
    // again and puts the angle back to zero, so 0.5 must not survive.
    h.scene->set_aim_angle(0.5);
    h.frame();
    EXPECT_TRUE(h.scene->is_aim_live());
    EXPECT_DOUBLE_EQ(h.scene->aim_angle(), 0.0) << "the aim starts straight down again";

    h.scene->launch_aimed_ball();
    h.scene->on_edit_requested();
    EXPECT_EQ(h.scene->get_current_edit_scene(), nullptr) << "not after the first launch";
}

// The tree is running when the menu opens, so closing it must leave the tree running.
TEST_F(BoardSceneRoundTest, ThePauseMenuRestoresThePauseStateItFound) {
    start_round();
    h.scene->on_settings_requested();
    EXPECT_TRUE(h.stage.is_paused());
    h.scene->close_pause_menu();
    EXPECT_FALSE(h.stage.is_paused());
}

}  // namespace
