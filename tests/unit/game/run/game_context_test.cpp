/*
 * Checks the ways a game context is put together: from given or missing parts, from an active
 * scenario, and as a debug context standing in the shop. A scenario first supplies the run state
 * and then gets a chance to fill the finished game state. The item content is set up before the
 * context or state in each test, since offers and targets are drawn from it.
 */
#include "game/run/game_context.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/files.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_session.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/game_state_fake_scenario.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

class GameContextTest : public ::testing::Test {
protected:
    // The discovery cache is shared by the process, so ids left by another test are dropped first.
    GameContextTest() { CollectionProgressService::reset_cache(); }
    test::ScopedUserDir user_dir;
};

TEST_F(GameContextTest, MissingStateAndBusAreMadeNew) {
    test::EconomyShippedContent content;
    GameContext context;
    ASSERT_NE(context.state, nullptr);
    ASSERT_NE(context.bus, nullptr);
    EXPECT_EQ(context.state->flow_state(), GameState::FlowState::BOOTSTRAPPING);
    auto shared_bus = std::make_shared<GameEventBus>();
    // Parts that are passed in are shared, not copied: both contexts then point to the same state.
    GameContext given(context.state, shared_bus);
    EXPECT_EQ(given.state, context.state);
    EXPECT_EQ(given.bus, shared_bus);
}

TEST_F(GameContextTest, RuntimeTakesTheScenariosRunStateAndLetsItFillTheState) {
    test::EconomyShippedContent content;
    test::GameStateFakeScenario scenario;
    scenario.make_run_state = [] {
        auto run = std::make_unique<RunState>();
        // Level 2 and round 3 differ from a new run's start, so the target score checked below
        // shows that this run was really taken over.
        run->current_level = 2;
        run->level_round = 3;
        run->skip_default_pegs = true;
        return run;
    };
    // Runs after the run state has been put into the game state, which is why it can reach through
    // state.run_state.
    scenario.populate = [](GameState& state) { state.run_state->wallet_cash = 77.0; };
    auto context = GameContext::create_runtime();
    EXPECT_EQ(scenario.build_calls, 1);
    EXPECT_EQ(scenario.populate_calls, 1);
    EXPECT_DOUBLE_EQ(context->state->target_score, 263.0);
    EXPECT_DOUBLE_EQ(context->state->run_state->wallet_cash, 77.0);
    // skip_default_pegs keeps the usual starting pegs out of the layout.
    EXPECT_TRUE(context->state->run_state->peg_layout.empty());

    // A scenario without a run state of its own leaves a new run; an inactive one is not asked.
    scenario.make_run_state = nullptr;
    // The scenario is still asked and counted here although it supplies no run, which brings both
    // counters to 2. After it is switched off, the next runtime context leaves them at 2.
    EXPECT_EQ(GameContext::create_runtime()->state->run_state->current_level, 1);
    scenario.active = false;
    GameContext::create_runtime();
    EXPECT_EQ(scenario.build_calls, 2);
    EXPECT_EQ(scenario.populate_calls, 2);
}

TEST_F(GameContextTest, DebugDefaultStandsInTheShopWithSixDistinctShopPoolOffers) {
    test::EconomyShippedContent content;
    auto context = GameContext::create_debug_default();
    GameState& state = *context->state;
    EXPECT_EQ(state.run_state->equipped_ball_ids.size(), 4u);
    EXPECT_EQ(state.reward_roll_results.size(), 3u);
    ASSERT_EQ(state.shop_session->offer_items.size(), 6u);
    EXPECT_EQ(state.shop_session->offer_sold, std::vector<bool>(6, false));
    // A set drops repeated ids, so six entries mean six different offers.
    std::set<std::string> ids;
    for (const ItemRef& offer : state.shop_session->offer_items) {
        ids.insert(offer->catalog_id);
    }
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_FALSE(eng::Files::exists(RunSaveService::file_path())) << "the debug context never autosaves";
}

TEST_F(GameContextTest, DebugOffersFillFromOtherRaritiesWhenOneIsMissing) {
    test::EconomyFixtureContent content;
    content.add_item("ball", "ball.standard", 0);
    content.add_item("ball", "ball.common_b", 0);
    content.add_item("peg", "peg.rare_a", 1);
    content.add_item("peg", "peg.common_c", 0);
    content.add_item("relic", "relic.epic_a", 2);
    content.add_item("relic", "relic.rare_b", 1);
    // The only item of rarity 3 is left out of the pool below, so a request for that rarity finds
    // nothing and must be filled from another one.
    content.add_item("ball", "ball.not_in_shop", 3);
    content.write(test::EconomyFixtureContent::pool_config(
        {"ball.standard", "ball.common_b", "peg.rare_a", "peg.common_c", "relic.epic_a", "relic.rare_b"}));
    GameState state;
    // The offers are stored in the shop session, so the shop is entered first.
    state.enter_shop(true);
    GameContext::apply_debug_shop_offers(state);
    // A vector keeps the order of the offers. Ball, peg and relic requests take the first three;
    // ball.common_b then serves rarity 0 and relic.rare_b rarity 1. Rarity 2 is used up and rarity
    // 3 has nothing in the pool, so peg.common_c, the last one left, fills the sixth place.
    std::vector<std::string> ids;
    for (const ItemRef& offer : state.shop_session->offer_items) {
        ids.push_back(offer->catalog_id);
    }
    // The typed requests first, then one per rarity, then whatever is left.
    EXPECT_EQ(ids, (std::vector<std::string>{"ball.standard", "peg.rare_a", "relic.epic_a", "ball.common_b",
                                             "relic.rare_b", "peg.common_c"}));
}

}  // namespace
}  // namespace game
