/*
 * Walks a run through its flow states, from the starting roll to the board, the rewards, the shop
 * and the next round, and checks cash, targets, save points and refusals on the way. Most tests go
 * through GameStateRunDriver and call start, confirm_start_balls, clear_round or finish_round,
 * then skip_reward, in that order, because each step leaves the flow state that the next begins
 * from. The fixture supplies a user directory and the shipped content, and autosaves are checked
 * by reading the save file back from disk. Tests that need no driver build a GameState directly
 * and look at its run_state and database.
 */
#include "game/run/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/background_file_writer.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_deck.h"
#include "game/items/item_type.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/best_score_service.h"
#include "game/run/collection_progress_service.h"
#include "game/run/items_database.h"
#include "game/run/progression.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_price_resolver.h"
#include "game/run/shop_session.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/flow_state_setup.h"
#include "tests/support/game_state_fake_scenario.h"
#include "tests/support/game_state_run_driver.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

using FlowState = GameState::FlowState;

class GameStateTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the cache is dropped with user_dir and content
    // already in place, and progress cached by an earlier test in the same process does not carry
    // over.
    GameStateTest() { CollectionProgressService::reset_cache(); }

    // Gives the save point recorded in the autosave on disk, or an empty string when there is no
    // save file.
    std::string saved_point() {
        // A save may still be queued in the background writer; without the flush the read could
        // find the previous save or no file.
        eng::BackgroundFileWriter::flush_all();
        const std::optional<std::string> text = eng::Files::read_text(RunSaveService::file_path());
        return text ? eng::Json::parse_object(*text, "save").get("save_point").as_string() : "";
    }
    // Counts balls in the whole pool, equipped or not. Each entry is dereferenced, so the pool
    // must hold no null items.
    static int64_t count_balls(const RunState& run) {
        return std::count_if(run.item_pool.begin(), run.item_pool.end(),
                             [](const ItemRef& item) { return item->item_type == ItemType::Type::BALL; });
    }

    // Declared before content, so it is built first and destroyed last.
    test::ScopedUserDir user_dir;
    test::EconomyShippedContent content;
};

TEST_F(GameStateTest, ANewRunRollsTheStartBallsAndPlaysTwoLevelsOfTargetsCashAndSavePoints) {
    test::GameStateRunDriver driver;
    EXPECT_EQ(driver.run().peg_layout.size(), 5u) << "a new run gets its starting pegs";
    driver.start();
    EXPECT_EQ(driver.state->flow_state(), FlowState::STARTING_ROLL);
    // An assert, not an expect, because the next check indexes into the list.
    ASSERT_EQ(driver.state->start_roll_results.size(), 4u);
    EXPECT_EQ(driver.state->start_roll_results[0]->catalog_id, "ball.standard");
    EXPECT_FALSE(driver.state->can_start_next_round());

    driver.confirm_start_balls();
    EXPECT_EQ(driver.run().equipped_ball_ids.size(), 4u);
    EXPECT_EQ(driver.state->start_roll_results.size(), 4u) << "the results stay after confirming";
    EXPECT_EQ(driver.state->flow_state(), FlowState::BOARD_READY);
    EXPECT_EQ(saved_point(), "BOARD_READY");

    // Five targets for each level: 30 to 126 for level 1, 125 to 525 for level 2. The first target
    // of a level may lie below the last one of the level before.
    const double targets[] = {30, 44, 63, 90, 126, 125, 181, 263, 375, 525};
    // Running total of what the run should hold. Each round adds the clear reward and the skip
    // money and nothing else, so any other payment would show at the next comparison.
    double wallet = 0.0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        EXPECT_DOUBLE_EQ(driver.state->target_score, targets[round]);
        EXPECT_DOUBLE_EQ(driver.run().score, 0.0);
        driver.clear_round();
        wallet += GameState::ROUND_CLEAR_CASH_REWARD;
        EXPECT_EQ(driver.state->flow_state(), FlowState::REWARD);
        EXPECT_EQ(saved_point(), "REWARD_CHOICES");
        EXPECT_EQ(driver.state->reward_roll_results.size(), 3u);
        EXPECT_TRUE(driver.state->bucket_reward_results.empty()) << "confirmed: the batch is in the deck";
        // The in-round cap is spent; the skip money is not capped.
        driver.run().round_cash_earned = Progression::get_round_cash_cap(driver.run().current_level);
        driver.skip_reward();
        wallet += GameState::REWARD_SKIP_CASH;
        EXPECT_DOUBLE_EQ(driver.run().wallet_cash, wallet);
        EXPECT_EQ(driver.state->flow_state(), FlowState::SHOP);
        EXPECT_EQ(saved_point(), "SHOP_ENTER");
        EXPECT_EQ(driver.shop().offer_items.size(), 6u);
        // Stops the test when the round does not advance; the later targets would otherwise be
        // compared with the wrong round.
        ASSERT_TRUE(driver.next_round());
        EXPECT_EQ(saved_point(), "BOARD_READY");
    }
    // Ten rounds at five a level: the last next_round leaves level 2 and lands on the first round
    // of level 3.
    EXPECT_EQ(driver.run().current_level, 3);
    EXPECT_EQ(driver.run().level_round, 1);
}

TEST_F(GameStateTest, BucketRewardsShowTheNextBatchAndGoIntoTheDeck) {
    test::GameStateRunDriver driver;
    driver.start();
    driver.confirm_start_balls();
    // Granting fills the result list and moves the deck's batch index to 1 before anything is
    // confirmed.
    driver.state->grant_next_bucket_rewards();
    ASSERT_FALSE(driver.state->bucket_reward_results.empty());
    // Taken before confirming, because confirming empties the list.
    const size_t batch = driver.state->bucket_reward_results.size();
    ASSERT_NE(driver.run().bucket_deck, nullptr);
    EXPECT_EQ(driver.run().bucket_deck->progression_batch_index, 1);
    driver.state->confirm_bucket_rewards();
    EXPECT_TRUE(driver.state->bucket_reward_results.empty());
    // At least the batch, not exactly: the check leaves room for buckets that the draw pile holds
    // besides it.
    EXPECT_GE(driver.run().bucket_deck->draw_pile.size(), batch);
}

// A plain TEST, since the fixture above would bring the shipped content and this case needs a
// catalogue without buckets.
TEST(GameStateBucketRewardTest, ABatchIdWithoutTemplateIsSkippedWithAWarning) {
    test::ScopedUserDir user_dir;
    test::EconomyFixtureContent content;  // a catalogue without any bucket definition
    content.add_item("ball", "ball.standard", 0);
    content.write(test::EconomyFixtureContent::pool_config({"ball.standard"}));
    // Built after the catalogue is written, so that it works with this content and not with an
    // empty folder.
    GameState state;
    test::ScopedLogCapture log;
    state.grant_next_bucket_rewards();
    EXPECT_TRUE(state.bucket_reward_results.empty());
    ASSERT_FALSE(log.lines.empty());
    // The text stops after "bucket.", so the check holds whichever bucket id the batch names
    // first.
    EXPECT_TRUE(log.contains("GameState: bucket reward template not found: bucket."));
    EXPECT_EQ(state.run_state->bucket_deck->progression_batch_index, 1)
        << "the batch is in the deck all the same";
}

TEST_F(GameStateTest, AFailedRoundRetriesOnceFromItsStartAndDeletesTheAutosave) {
    test::GameStateRunDriver driver;
    driver.start();
    // Set before confirming: this is the amount the round snapshot keeps. The 15.0 set below comes
    // after the snapshot and must be gone after the retry.
    driver.run().wallet_cash = 12.0;
    driver.confirm_start_balls();
    driver.run().wallet_cash = 15.0;
    driver.begin_round();  // a second preparation of the same round: no second snapshot
    EXPECT_DOUBLE_EQ(driver.run().score, 0.0);
    driver.run().wallet_cash += 7.0;  // cash won during the failed attempt
    driver.run().round_cash_earned = 7.0;
    // Kept before the retry, to compare with the run's counters afterwards.
    const eng::Dictionary counters_at_start = driver.state->round_retry_snapshot->content_roll_counters;

    ASSERT_TRUE(driver.state->save_service->has_save());
    EXPECT_FALSE(driver.state->can_retry_current_round()) << "only from FAILED";
    EXPECT_FALSE(driver.state->retry_current_round());
    // One point short of the first round's target of 30, so the round fails.
    driver.finish_round(29.0);
    EXPECT_EQ(driver.state->flow_state(), FlowState::FAILED);
    EXPECT_FALSE(driver.state->save_service->has_save()) << "a failed run can never be continued";

    ASSERT_TRUE(driver.retry());
    // 15 plus 7 was in the wallet at the failure; the retry goes back to the 12 of the snapshot.
    EXPECT_DOUBLE_EQ(driver.run().wallet_cash, 12.0);
    EXPECT_DOUBLE_EQ(driver.run().round_cash_earned, 0.0);
    // The roll counters go back as well, so rolls made during the failed attempt no longer count.
    EXPECT_EQ(driver.run().content_roll_counters, counters_at_start);
    EXPECT_EQ(driver.state->flow_state(), FlowState::BOARD_READY);
    EXPECT_EQ(driver.state->event_board, nullptr);
    EXPECT_EQ(driver.run().equipped_ball_ids.size(), 4u);

    driver.finish_round(0.0);
    EXPECT_FALSE(driver.state->can_retry_current_round()) << "the retry of this round is spent";
    EXPECT_FALSE(driver.retry());

    // The next round offers a retry again.
    test::put_flow_state(*driver.state, FlowState::SHOP);
    // Together with the shop state set above, the new level_round makes this a different round,
    // and the spent retry belonged to the old one.
    driver.run().level_round = 2;
    driver.begin_round();
    // The second round's target is 44, so a score of 1 fails it.
    driver.finish_round(1.0);
    EXPECT_TRUE(driver.state->can_retry_current_round());
}

TEST_F(GameStateTest, ShopRefreshPricesDoubleWithinAVisitAndStartAgainAtTheNext) {
    test::GameStateRunDriver driver;
    driver.start();
    driver.confirm_start_balls();
    driver.clear_round();
    // Enough for all three refreshes, which cost 5 + 10 + 20 = 35 together.
    driver.run().wallet_cash = 1000.0;
    driver.skip_reward();
    std::vector<double> paid;
    for (int i = 0; i < 3; ++i) {
        const double before = driver.run().wallet_cash;
        ASSERT_TRUE(driver.refresh());
        // The price is measured from the wallet and not read from the shop, so the test sees what
        // was really charged.
        paid.push_back(before - driver.run().wallet_cash);
        EXPECT_EQ(saved_point(), "SHOP_MUTATION");
    }
    EXPECT_EQ(paid, (std::vector<double>{5, 10, 20}));
    EXPECT_EQ(driver.shop().offer_refresh_count, 3);
    // The third refresh is counted under a key of its own, so its count is 1 and not 3.
    EXPECT_EQ(driver.run().content_roll_count("shop:L1:R2:refresh3"), 1);

    const std::vector<ItemRef> offers = driver.shop().offer_items;
    // Entering with false continues the visit: the same offer objects, and the next price is still
    // the doubled 20, which is 40.
    driver.state->enter_shop(false);
    EXPECT_EQ(driver.shop().offer_items, offers);
    EXPECT_DOUBLE_EQ(driver.shop().refresh_cost, 40.0);

    // Entering with true begins a new visit, with the price back at 5 and no refreshes counted.
    driver.state->enter_shop(true);
    EXPECT_DOUBLE_EQ(driver.shop().refresh_cost, 5.0);
    EXPECT_EQ(driver.shop().offer_refresh_count, 0);
}

TEST_F(GameStateTest, BuyingPaysTheCostOnceAndSellingRefundsWhatWasPaid) {
    test::GameStateRunDriver driver;
    driver.start();
    driver.confirm_start_balls();
    driver.clear_round();
    driver.skip_reward();
    driver.run().wallet_cash = 500.0;
    const double cost = driver.shop().get_offer_cost(0);
    const size_t pool_before = driver.run().item_pool.size();
    ItemRef bought = driver.buy(0);
    ASSERT_NE(bought, nullptr);
    EXPECT_NE(bought, driver.shop().offer_items[0]) << "the run gets a fresh clone, not the offer";
    EXPECT_DOUBLE_EQ(bought->shop_purchase_price, cost);
    EXPECT_DOUBLE_EQ(driver.run().wallet_cash, 500.0 - cost);
    EXPECT_EQ(driver.run().item_pool.size(), pool_before + 1);
    EXPECT_TRUE(driver.shop().is_offer_sold(0));
    // A sold offer and indexes outside the list are refused with null, and the wallet check after
    // them shows that none of the refusals charged anything.
    EXPECT_EQ(driver.buy(0), nullptr);
    EXPECT_EQ(driver.state->buy_shop_offer(-1), nullptr);
    EXPECT_EQ(driver.state->buy_shop_offer(99), nullptr);
    EXPECT_DOUBLE_EQ(driver.run().wallet_cash, 500.0 - cost);

    // Prices change after the purchase; the refund is still what was paid.
    driver.run().ensure_stat_modifier_registry().set_global_modifier_value(
        "test_markup", "shop_cost", "flat_add", 50.0, "global_run", nullptr, -1, "all_items");
    ASSERT_TRUE(driver.state->can_sell_item(bought));
    EXPECT_TRUE(driver.state->sell_item(bought));
    // A refund worked out from the current price, with the extra 50, would not bring the wallet
    // back to exactly 500.
    EXPECT_DOUBLE_EQ(driver.run().wallet_cash, 500.0);
    EXPECT_EQ(driver.state->database->get_item_by_id(bought->id()), nullptr);
    // The local reference still keeps the object alive, so the refusal comes from ownership and
    // not from a null item.
    EXPECT_FALSE(driver.state->sell_item(bought)) << "no longer owned";

    // A starting ball refunds its resolved shop cost.
    auto starter = driver.state->database->get_ball_by_id(driver.run().equipped_ball_ids.back());
    ASSERT_NE(starter, nullptr);
    // Resolved before the sale, with the markup of 50 still registered, so that it can be compared
    // with what the sale pays.
    const double refund = ShopPriceResolver::get_sell_refund(starter.get(), &driver.run());
    ASSERT_TRUE(driver.state->sell_item(starter));
    EXPECT_DOUBLE_EQ(driver.run().wallet_cash, 500.0 + refund);
    EXPECT_EQ(std::count(driver.run().equipped_ball_ids.begin(), driver.run().equipped_ball_ids.end(),
                         starter->id()),
              0);
}

TEST_F(GameStateTest, TheRunsOnlyBallIsNeverSold) {
    test::GameStateRunDriver driver;
    driver.start();
    driver.confirm_start_balls();
    // Sells from the end of the loadout until one ball is left in the pool.
    while (count_balls(driver.run()) > 1) {
        auto ball = driver.state->database->get_ball_by_id(driver.run().equipped_ball_ids.back());
        // The assert also guards the loop: after a refused sale the count would not fall and the
        // loop would not end.
        ASSERT_TRUE(driver.state->sell_item(ball));
    }
    auto last = driver.state->database->get_ball_by_id(driver.run().equipped_ball_ids.front());
    ASSERT_NE(last, nullptr);
    const double wallet = driver.run().wallet_cash;
    EXPECT_FALSE(driver.state->can_sell_item(last));
    EXPECT_FALSE(driver.state->sell_item(last));
    EXPECT_DOUBLE_EQ(driver.run().wallet_cash, wallet);
    // The one ball left is enough to start a round.
    EXPECT_TRUE(driver.state->can_start_next_round());
    EXPECT_FALSE(driver.state->sell_item(nullptr));
}

TEST_F(GameStateTest, SelectRewardRefusesBadIndexesAndASecondPick) {
    test::GameStateRunDriver driver;
    driver.start();
    driver.confirm_start_balls();
    driver.clear_round();
    // Three results make 0 to 2 valid, so the 3 tried below is the first index past the end.
    ASSERT_EQ(driver.state->reward_roll_results.size(), 3u);
    const size_t pool = driver.run().item_pool.size();
    test::ScopedLogCapture log;
    EXPECT_EQ(driver.state->select_reward(-1), nullptr);
    EXPECT_EQ(driver.state->select_reward(3), nullptr);
    EXPECT_TRUE(log.contains("GameState: reward index out of range: 3"));
    ItemRef picked = driver.state->select_reward(1);
    ASSERT_NE(picked, nullptr);
    // The pick is the offered object itself, unlike a shop purchase, which gives the run a clone.
    EXPECT_EQ(picked, driver.state->reward_roll_results[1]) << "the results stay as they were";
    EXPECT_EQ(driver.state->select_reward(1), nullptr);
    // One pick closes the whole roll, not just the chosen index; the pool therefore grows by one
    // only.
    EXPECT_EQ(driver.state->select_reward(0), nullptr);
    EXPECT_EQ(driver.run().item_pool.size(), pool + 1);
    driver.state->roll_rewards();
    EXPECT_NE(driver.state->select_reward(0), nullptr) << "a new roll can be picked from again";
}

TEST_F(GameStateTest, NextRoundNeedsBetweenOneBallAndTheBallSlots) {
    test::GameStateRunDriver driver;
    driver.start();
    driver.confirm_start_balls();
    EXPECT_TRUE(driver.state->can_start_next_round());
    // Four balls are equipped, one more than three slots allow.
    driver.run().set_ball_slot_state(3, 0);
    EXPECT_FALSE(driver.state->can_start_next_round());
    driver.run().equipped_ball_ids.clear();
    // Four slots again, so that the missing balls alone cause the refusal.
    driver.run().set_ball_slot_state(4, 0);
    EXPECT_FALSE(driver.state->can_start_next_round());
    EXPECT_FALSE(driver.state->has_equipped_balls());
}

TEST_F(GameStateTest, PracticeShotUsesTheStandardBallThenRefillsFourSlots) {
    GameState state;
    state.prepare_practice_loadout(1);
    ASSERT_EQ(state.run_state->equipped_ball_ids.size(), 1u);
    EXPECT_EQ(state.database->get_ball_by_id(state.run_state->equipped_ball_ids[0])->catalog_id,
              "ball.standard");
    state.prepare_practice_loadout(1);  // balls equipped: nothing more
    EXPECT_EQ(state.run_state->equipped_ball_ids.size(), 1u);
    state.run_state->score = 55.0;
    // The practice score is dropped and three balls join the one already there. The counter of 3
    // under this key shows one roll for each added ball.
    state.restore_loadout_after_practice(GameState::PRACTICE_REFILL_RNG_KEY);
    EXPECT_EQ(state.run_state->equipped_ball_ids.size(), 4u);
    EXPECT_EQ(state.run_state->balls_per_run(), 4);
    EXPECT_DOUBLE_EQ(state.run_state->score, 0.0);
    EXPECT_EQ(state.run_state->content_roll_count(GameState::PRACTICE_REFILL_RNG_KEY), 3);
    EXPECT_FALSE(eng::Files::exists(RunSaveService::file_path()));
}

TEST_F(GameStateTest, BestScoreRisesOnlyAboveTheHeldOneAndNeverDuringAScenario) {
    {
        test::GameStateFakeScenario scenario;
        test::GameStateRunDriver driver;
        driver.start();
        driver.confirm_start_balls();
        // Far above the first target of 30, so it would become the best score if the scenario did
        // not hold it back.
        driver.finish_round(400.0);
        EXPECT_DOUBLE_EQ(driver.state->best_score, 0.0);
        EXPECT_FALSE(eng::Files::exists(RunSaveService::file_path())) << "no autosave during a scenario";
        EXPECT_FALSE(eng::Files::exists(BestScoreService::file_path()));
    }
    // The scenario's scope has ended, so scores are kept again from here on.
    GameState state;
    state.run_state->score = 90.0;
    state.update_best_score_from_current_score();
    EXPECT_DOUBLE_EQ(state.best_score, 90.0);
    EXPECT_DOUBLE_EQ(GameState().best_score, 90.0) << "a new game state reads the file";
}

TEST_F(GameStateTest, RelicsTriggerOnlyOnPermanentDestroys) {
    GameState state;
    // A clone, because the template is shared and must not take on the state of one run.
    ItemRef relic = state.database->get_template_by_catalog_id("relic.brass_lens")->clone_item();
    state.database->add_item(relic, true);
    ASSERT_EQ(state.run_state->equipped_relic_ids.size(), 1u);
    int triggered = 0;
    static_cast<RelicItem&>(*relic).triggered.connect([&] { ++triggered; });
    state.roll_starting_balls();
    state.confirm_starting_balls();
    // Copied by value: removing the ball edits the list that this id comes from.
    const std::string paid = state.run_state->equipped_ball_ids[0];
    // The first flag marks a paid removal, the second a permanent destroy; only the second kind
    // triggers relics.
    state.remove_ball_from_deck(paid, true, false);
    EXPECT_EQ(triggered, 0);
    const std::string destroyed = state.run_state->equipped_ball_ids[0];
    state.remove_ball_from_deck(destroyed, false, true);
    EXPECT_EQ(triggered, 1);
    // The cast gives the address of the state's GameplayBoard base, the type that the relic's
    // board is compared as.
    EXPECT_EQ(static_cast<RelicItem&>(*relic).board, static_cast<game::GameplayBoard*>(&state))
        << "between rounds the relic is bound to the game state, never left without a board";
    EXPECT_NE(static_cast<RelicItem&>(*relic).board->get_stat_modifier_registry(), nullptr);
    EXPECT_EQ(state.database->get_item_by_id(destroyed), nullptr);
    // Four starting balls less the two removed.
    EXPECT_EQ(state.run_state->equipped_ball_ids.size(), 2u);
}

TEST_F(GameStateTest, AScenarioLevelOutsideTheTablesIsClamped) {
    auto run = RunState::generate_new_run();
    // Both values are out of range on opposite sides: level -3 is raised to 1 and round 17 is
    // lowered to 5, which gives the fifth target of level 1, 126.
    run->current_level = -3;
    run->level_round = 17;
    GameState state(std::move(run));
    EXPECT_EQ(state.run_state->current_level, 1);
    EXPECT_EQ(state.run_state->level_round, 5);
    EXPECT_DOUBLE_EQ(state.target_score, 126.0);
}

}  // namespace
}  // namespace game
