/*
 * Drives the run flow from the starting roll through rewards, shop and retry, on fake screens and
 * virtual time. A test puts the game state at some point, calls start or emits a request on the
 * bus, advances the stage, then checks the flow state, the current screen or overlay, and the save
 * file. The fakes count the calls they receive, which shows whether a request was carried out or
 * dropped. Two smaller fixtures leave screens out, and the last test restores a context from disk
 * without any stage.
 */
#include "game/flow/game_flow_controller.h"

#include <gtest/gtest.h>

#include "engine/core/background_file_writer.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/ui/button.h"
#include "game/flow/game.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/overlay_controller.h"
#include "game/flow/reward_choice_overlay.h"
#include "game/flow/start_roll_overlay.h"
#include "game/items/run_state.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_session.h"
#include "tests/support/flow_state_setup.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_flow_fixture.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using FlowState = game::GameState::FlowState;

class GameFlowTest : public ::testing::Test {
protected:
    // The flags choose which fake screens the stage offers; the derived fixtures turn them off to
    // test a build without them.
    explicit GameFlowTest(bool board = true, bool shop = true) : harness(board, shop) {}

    void SetUp() override {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        context = std::make_shared<game::GameContext>();
        // Flow, router and overlays belong to the node tree, so the fixture keeps plain pointers.
        // Binding connects the bus, so requests work even in tests that never call start.
        flow = harness.root()->make_child<game::GameFlowController>();
        router = flow->make_child<game::MainSceneRouter>();
        overlays = flow->make_child<game::OverlayController>();
        flow->bind(context, router, overlays);
    }

    game::GameState& state() { return *context->state; }
    // Gives null both when no screen is up and when the screen is not one of the fakes, so tests
    // assert on it before use.
    test::RunFlowFakeScene* board() {
        return dynamic_cast<test::RunFlowFakeScene*>(router->get_current_board());
    }
    // Saves are written in the background; without the flush the check could run before the file
    // is there.
    bool saved() const {
        eng::BackgroundFileWriter::flush_all();
        return eng::Files::exists(eng::Paths::user_path(game::RunSaveService::SAVE_PATH));
    }
    eng::Dictionary save_payload() const {
        eng::BackgroundFileWriter::flush_all();
        return eng::Json::read_file(eng::Paths::user_path(game::RunSaveService::SAVE_PATH));
    }
    // Most states past the starting roll need a ball in the bag, and the real roll and confirm are
    // the shortest way to one.
    void equip_one_ball() {
        state().roll_starting_balls();
        state().confirm_starting_balls();
    }

    // Declared first and so destroyed last: the stage and the context are gone before the
    // temporary user folder is.
    test::ScopedUserDir user;
    test::RunFlowStage harness;
    std::shared_ptr<game::GameContext> context;
    game::GameFlowController* flow = nullptr;
    game::MainSceneRouter* router = nullptr;
    game::OverlayController* overlays = nullptr;
};

TEST_F(GameFlowTest, NewRunRollsConfirmsAndBeginsTheRoundOnThePreviewBoard) {
    flow->start();
    EXPECT_EQ(state().flow_state(), FlowState::STARTING_ROLL);
    EXPECT_FALSE(state().start_roll_results.empty());
    auto* roll = dynamic_cast<game::StartBallRollOverlay*>(overlays->get_current_overlay());
    ASSERT_NE(roll, nullptr);
    // The play screen's load runs on the loader's thread; let it end before the virtual time does.
    harness.stage.loader().wait(game::MainSceneRouter::BOARD_SCENE_PATH);
    // Long enough for the roll animation to end and the preview board to appear. The confirm
    // button needs both, as the two flags checked below show.
    harness.advance(3.0);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->preview_calls, 1);
    EXPECT_TRUE(flow->start_board_preview_ready);
    EXPECT_TRUE(roll->roll_animation_done);
    EXPECT_TRUE(roll->external_ready);
    ASSERT_FALSE(roll->confirm_button()->is_disabled());
    // Nothing is written while the roll is only on show; the first save comes with the
    // confirmation.
    EXPECT_FALSE(saved());

    // Kept so the test can prove that the round begins on this very board, with one build in total
    // and not a second screen.
    test::RunFlowFakeScene* preview = board();
    roll->confirm();
    harness.advance(0.5);
    EXPECT_TRUE(state().has_equipped_balls());
    ASSERT_TRUE(saved());
    const eng::Dictionary payload = save_payload();
    EXPECT_EQ(payload.get("save_point").as_string(), "START_BALL_ROLL");
    // The save holds the state as it was at the confirmation, so it still says STARTING_ROLL
    // although the round has begun by now.
    EXPECT_EQ(payload.get("flow_state").as_int(), static_cast<int64_t>(FlowState::STARTING_ROLL));
    EXPECT_EQ(board(), preview);
    EXPECT_EQ(preview->begin_round_calls, 1);
    EXPECT_EQ(harness.builds, 1);
    EXPECT_EQ(overlays->get_current_overlay(), nullptr);
}

TEST_F(GameFlowTest, ResumesByTheSavedFlowState) {
    // REWARD: the saved roll is shown again, with no panel and no second bucket grant.
    state().roll_rewards();
    // Starting from REWARD must show these results and not roll again, so their number is compared
    // afterwards.
    const size_t rewards = state().reward_roll_results.size();
    test::put_flow_state(state(), FlowState::REWARD);
    flow->start();
    EXPECT_NE(dynamic_cast<game::RewardChoiceOverlay*>(overlays->get_current_overlay()), nullptr);
    EXPECT_EQ(state().reward_roll_results.size(), rewards);
    EXPECT_EQ(save_payload().get("save_point").as_string(), "REWARD_CHOICES");
}

TEST_F(GameFlowTest, ResumingTheShopKeepsItsOffersAndWritesNoShopEnter) {
    equip_one_ball();
    state().enter_shop(true);
    // A copy of the offers, so a restocked shelf would be noticed.
    const auto offers = state().shop_session->offer_items;
    // An interrupted edit resumes as the plain SHOP state, on the main view of the shop.
    test::put_flow_state(state(), FlowState::SHOP_EDIT);
    flow->start();
    EXPECT_EQ(state().flow_state(), FlowState::SHOP);
    EXPECT_EQ(state().shop_session->offer_items, offers);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->get_name(), "FakeShop");
    EXPECT_EQ(board()->show_main_calls, 1);
    // Entering the shop normally saves, but resuming must not: no file may appear here.
    EXPECT_FALSE(saved());
}

TEST_F(GameFlowTest, BoardStatesBeginTheRoundOnANewPlayScreen) {
    equip_one_ball();
    test::put_flow_state(state(), FlowState::BOARD_READY);
    flow->start();
    harness.frame();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->begin_round_calls, 1);
    EXPECT_EQ(overlays->get_current_overlay(), nullptr);
}

TEST_F(GameFlowTest, GuardedRequestsThatDoNotApplyAreDropped) {
    equip_one_ball();
    game::GameEventBus& bus = *context->bus;
    // Outside the shop and outside FAILED nothing happens.
    const double cash = state().run_state->wallet_cash;
    bus.shop_offer_buy_requested.emit(0);
    bus.shop_refresh_requested.emit();
    bus.shop_next_requested.emit();
    bus.round_retry_requested.emit();
    // No screen was built, so all four requests were dropped in this state.
    EXPECT_EQ(router->get_current_board(), nullptr);

    // Reward indexes from the bus must name a rolled reward.
    state().roll_rewards();
    test::put_flow_state(state(), FlowState::REWARD);
    const size_t owned = state().run_state->item_pool.size();
    // One below the range, one just past its end, and 2^40. The last would turn into 0 if it were
    // cut to 32 bits, and would then pick the first reward.
    for (int64_t bad :
         {int64_t{-1}, static_cast<int64_t>(state().reward_roll_results.size()), int64_t{1} << 40}) {
        bus.reward_picked.emit(bad);
        EXPECT_EQ(state().flow_state(), FlowState::REWARD) << bad;
    }
    EXPECT_EQ(state().run_state->item_pool.size(), owned);

    // Skipping opens the shop (with the cash) once, even after a second bind.
    flow->bind(context, router, overlays);
    bus.reward_skipped.emit();
    bus.reward_skipped.emit();
    EXPECT_EQ(state().flow_state(), FlowState::SHOP);
    EXPECT_DOUBLE_EQ(state().run_state->wallet_cash, cash + game::GameState::REWARD_SKIP_CASH);
    EXPECT_EQ(save_payload().get("save_point").as_string(), "SHOP_ENTER");

    // Offer indexes off the shelf are dropped, as is a buy without the cash.
    state().run_state->wallet_cash = 0.0;
    for (int64_t bad : {int64_t{-1}, int64_t{6}, int64_t{1000}}) {
        bus.shop_offer_buy_requested.emit(bad);
    }
    bus.shop_refresh_requested.emit();
    EXPECT_EQ(save_payload().get("save_point").as_string(), "SHOP_ENTER");
    EXPECT_EQ(board()->refresh_calls, 0);

    // With money: the refresh happens, saves and redraws the shop.
    state().run_state->wallet_cash = 100.0;
    bus.shop_refresh_requested.emit();
    // The save point moves on from SHOP_ENTER, which shows that the refresh wrote a save of its
    // own.
    EXPECT_EQ(save_payload().get("save_point").as_string(), "SHOP_MUTATION");
    EXPECT_EQ(board()->refresh_calls, 1);

    // Next without a ball does nothing; with one, a new play screen begins the round.
    const std::vector<std::string> balls = state().run_state->equipped_ball_ids;
    state().run_state->equipped_ball_ids.clear();
    bus.shop_next_requested.emit();
    EXPECT_EQ(board()->get_name(), "FakeShop");
    state().run_state->equipped_ball_ids = balls;
    bus.shop_next_requested.emit();
    harness.frame();
    EXPECT_EQ(board()->get_name(), "FakeBoard");
    EXPECT_EQ(board()->begin_round_calls, 1);
}

TEST_F(GameFlowTest, ARetryIsTakenOncePerRoundOnANewPlayScreen) {
    equip_one_ball();
    test::put_flow_state(state(), FlowState::BOARD_READY);
    flow->start();
    harness.frame();
    // The test prepares the round itself before failing it, since the board on show is a fake.
    state().prepare_round();
    test::RunFlowFakeScene* failed = board();
    test::put_flow_state(state(), FlowState::FAILED);
    context->bus->round_retry_requested.emit();
    harness.frame();
    // The old pointer is only compared, never followed, since that screen has been replaced.
    ASSERT_NE(board(), failed);
    EXPECT_EQ(board()->begin_round_calls, 1);
    test::RunFlowFakeScene* retried = board();
    test::put_flow_state(state(), FlowState::FAILED);
    context->bus->round_retry_requested.emit();
    harness.frame();
    // The same screen is still up, so the second retry of this round was dropped although the
    // state was FAILED again.
    EXPECT_EQ(board(), retried);
}

class GameFlowWithoutScreensTest : public GameFlowTest {
protected:
    // Play screen present, shop missing.
    GameFlowWithoutScreensTest() : GameFlowTest(true, false) {}
};

// The shop screen is not part of every build: the run goes on to the next round instead of
// stopping at a screen that never comes.
TEST_F(GameFlowWithoutScreensTest, AMissingShopGoesOnToTheNextRound) {
    equip_one_ball();
    state().roll_rewards();
    test::put_flow_state(state(), FlowState::REWARD);
    test::ScopedLogCapture log;
    context->bus->reward_skipped.emit();
    harness.frame();
    EXPECT_TRUE(log.contains("no shop screen; going on to the next round"));
    // The flow must not wait in the shop state: one skip leads straight to a play screen with its
    // round begun.
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->begin_round_calls, 1);
}

class GameFlowWithoutBoardTest : public GameFlowTest {
protected:
    // Neither screen is available, so the preview the roll overlay normally waits for can never
    // arrive.
    GameFlowWithoutBoardTest() : GameFlowTest(false, false) {}
};

TEST_F(GameFlowWithoutBoardTest, AMissingPlayScreenIsReportedAndTheRollCanStillBeConfirmed) {
    test::ScopedLogCapture log;
    flow->start();
    auto* roll = dynamic_cast<game::StartBallRollOverlay*>(overlays->get_current_overlay());
    ASSERT_NE(roll, nullptr);
    harness.advance(3.0);
    // The overlay must be released even though no board came, or the player would be stuck on the
    // roll.
    EXPECT_FALSE(roll->confirm_button()->is_disabled());
    roll->confirm();
    harness.advance(0.5);
    EXPECT_TRUE(log.contains("GameFlowController: no play screen can be shown"));
}

}  // namespace

namespace {

// Continue with no usable autosave starts a fresh run instead of failing.
TEST(GameFlowRestore, ContinueWithoutAUsableSaveGivesAFreshRun) {
    test::ScopedUserDir user;
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    // The user folder is new and empty, so this is the case of no save at all; the result is a
    // usable context in BOOTSTRAPPING, not null.
    std::shared_ptr<game::GameContext> missing = game::Game::restore_context();
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->state, nullptr);
    EXPECT_EQ(missing->state->flow_state(), FlowState::BOOTSTRAPPING);

    eng::Files::make_dirs(eng::Paths::user_path("saves"));
    // The file exists but cannot be parsed, which must end the same way as no file.
    eng::Files::write_text_atomic(eng::Paths::user_path(game::RunSaveService::SAVE_PATH), "not json");
    test::ScopedLogCapture log;
    std::shared_ptr<game::GameContext> broken = game::Game::restore_context();
    ASSERT_NE(broken->state, nullptr);
    EXPECT_EQ(broken->state->flow_state(), FlowState::BOOTSTRAPPING);
    EXPECT_FALSE(broken->state->has_equipped_balls());

    // A real save resumes where it was written.
    auto saved = std::make_shared<game::GameState>();
    saved->roll_starting_balls();
    saved->confirm_starting_balls();
    saved->roll_rewards();
    test::put_flow_state(*saved, FlowState::REWARD);
    saved->trigger_autosave(game::RunSaveService::SavePoint::REWARD_CHOICES);
    // Restored straight after the autosave, with no flush in between as the fixture above does, so
    // the restore must find the new save by itself.
    std::shared_ptr<game::GameContext> resumed = game::Game::restore_context();
    EXPECT_EQ(resumed->state->flow_state(), FlowState::REWARD);
    EXPECT_TRUE(resumed->state->has_equipped_balls());
    EXPECT_NE(resumed->bus, nullptr);
}

}  // namespace
