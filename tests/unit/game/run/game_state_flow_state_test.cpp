/*
 * Checks which moves between the states of a run are allowed and what happens to the others. One
 * table of steps drives two tests: the first asks the static rule alone, the second makes the same
 * moves on a real GameState and also checks its log. Restoring a saved state is a separate way in
 * that does not consult the rule, so it can reach states which ordinary steps refuse.
 */
#include "game/run/game_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/flow_state_setup.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

using FlowState = GameState::FlowState;

// Used wherever a test has to cover each state, whatever the step table lists.
constexpr FlowState ALL_STATES[] = {
    FlowState::BOOTSTRAPPING, FlowState::STARTING_ROLL, FlowState::BOARD_READY, FlowState::RESOLVING,
    FlowState::REWARD,        FlowState::SHOP,          FlowState::SHOP_EDIT,   FlowState::BAG,
    FlowState::SELL,          FlowState::CLEARING,      FlowState::FAILED,      FlowState::BOARD_SHOT_READY,
};
// Stops the build when the number of states changes and this list does not. It compares counts
// only, so a state listed twice in place of another would slip through.
static_assert(std::size(ALL_STATES) == GameState::FLOW_STATE_COUNT);

// One move and the expected verdict. The table below is a selection of pairs, so a pair missing
// from it is simply not checked there.
struct Step {
    FlowState from;
    FlowState to;
    bool allowed;
};

// The steps a run takes, and steps no caller may take: each refused one would leave a screen
// showing a state its flow never reaches.
constexpr Step STEPS[] = {
    // A run's ordinary path through two rounds and the shop.
    {FlowState::BOOTSTRAPPING, FlowState::STARTING_ROLL, true},
    {FlowState::STARTING_ROLL, FlowState::BOARD_READY, true},
    {FlowState::BOARD_READY, FlowState::RESOLVING, true},
    {FlowState::RESOLVING, FlowState::BOARD_SHOT_READY, true},
    {FlowState::BOARD_SHOT_READY, FlowState::RESOLVING, true},
    {FlowState::RESOLVING, FlowState::CLEARING, true},
    {FlowState::CLEARING, FlowState::REWARD, true},
    {FlowState::REWARD, FlowState::SHOP, true},
    {FlowState::SHOP, FlowState::BAG, true},
    {FlowState::BAG, FlowState::SHOP, true},
    {FlowState::SHOP, FlowState::BOARD_READY, true},
    // The edit screen before the first launch, a failed round and its retry, an early finish.
    {FlowState::BOARD_READY, FlowState::SHOP_EDIT, true},
    {FlowState::SHOP_EDIT, FlowState::BOARD_READY, true},
    {FlowState::RESOLVING, FlowState::FAILED, true},
    {FlowState::FAILED, FlowState::BOARD_READY, true},
    {FlowState::BOARD_SHOT_READY, FlowState::CLEARING, true},
    // Resumed states going on: a round starts again, a shop state reopens the shop.
    {FlowState::RESOLVING, FlowState::BOARD_READY, true},
    {FlowState::CLEARING, FlowState::BOARD_READY, true},
    {FlowState::SHOP_EDIT, FlowState::SHOP, true},
    {FlowState::SELL, FlowState::SHOP, true},
    // Refused: skipping the round, the reward or the shop, leaving a finished round for the
    // board, and any step back.
    {FlowState::BOOTSTRAPPING, FlowState::REWARD, false},
    {FlowState::STARTING_ROLL, FlowState::SHOP, false},
    {FlowState::BOARD_READY, FlowState::REWARD, false},
    {FlowState::RESOLVING, FlowState::SHOP, false},
    {FlowState::CLEARING, FlowState::SHOP, false},
    {FlowState::CLEARING, FlowState::RESOLVING, false},
    {FlowState::FAILED, FlowState::SHOP, false},
    {FlowState::FAILED, FlowState::RESOLVING, false},
    {FlowState::REWARD, FlowState::BOARD_READY, false},
    {FlowState::REWARD, FlowState::CLEARING, false},
    {FlowState::SHOP, FlowState::REWARD, false},
    {FlowState::SHOP, FlowState::SHOP_EDIT, false},
    {FlowState::SHOP, FlowState::FAILED, false},
    {FlowState::BAG, FlowState::BOARD_READY, false},
    {FlowState::SHOP_EDIT, FlowState::RESOLVING, false},
    {FlowState::BOARD_READY, FlowState::BOOTSTRAPPING, false},
    {FlowState::SHOP, FlowState::STARTING_ROLL, false},
};

TEST(GameStateFlowTable, AllowsTheRunsStepsAndStayingPutAndRefusesTheRestAndEveryWayIntoSell) {
    for (const Step& step : STEPS) {
        EXPECT_EQ(GameState::is_flow_transition_allowed(step.from, step.to), step.allowed)
            << GameState::flow_state_name(step.from) << " -> " << GameState::flow_state_name(step.to);
    }
    for (FlowState state : ALL_STATES) {
        // Staying in the same state is allowed for each state, SELL included.
        EXPECT_TRUE(GameState::is_flow_transition_allowed(state, state)) << GameState::flow_state_name(state);
        // No other state may lead into SELL, although the table lets SELL go on to SHOP. A run can
        // therefore stand in SELL only by being restored there.
        if (state != FlowState::SELL) {
            EXPECT_FALSE(GameState::is_flow_transition_allowed(state, FlowState::SELL))
                << GameState::flow_state_name(state);
        }
    }
}

TEST(GameStateFlowTable, NamesEveryStateAsItsEnumeratorAndAnythingElseUnknown) {
    // Indexed by the numeric value of the state, so the names must stand in the order of the
    // enumerators. A state inserted in the middle needs its name at the same place.
    const std::string expected[] = {"BOOTSTRAPPING", "STARTING_ROLL", "BOARD_READY", "RESOLVING",
                                    "REWARD",        "SHOP",          "SHOP_EDIT",   "BAG",
                                    "SELL",          "CLEARING",      "FAILED",      "BOARD_SHOT_READY"};
    for (FlowState state : ALL_STATES) {
        EXPECT_EQ(GameState::flow_state_name(state), expected[static_cast<int>(state)]);
    }
    // The first number past the end and one below zero, the two edges of the name lookup. STREQ
    // compares the characters; EQ on two C strings would compare their addresses.
    EXPECT_STREQ(GameState::flow_state_name(static_cast<FlowState>(GameState::FLOW_STATE_COUNT)), "UNKNOWN");
    EXPECT_STREQ(GameState::flow_state_name(static_cast<FlowState>(-1)), "UNKNOWN");
}

// Members are built in the order of declaration, so the user folder and the item content exist
// before the game state and outlive it. The constructor body, and with it the cache reset, runs
// after all three are built.
class GameStateFlowTest : public ::testing::Test {
protected:
    GameStateFlowTest() { CollectionProgressService::reset_cache(); }

    test::ScopedUserDir user_dir;
    test::EconomyShippedContent content;
    GameState state;
};

TEST_F(GameStateFlowTest, ARefusedStepKeepsTheStateAndLogsBothNames) {
    for (const Step& step : STEPS) {
        // The same GameState serves the whole loop, so each step first puts it into its starting
        // state. The log capture begins afterwards and sees only what the tested call writes.
        test::put_flow_state(state, step.from);
        test::ScopedLogCapture log;
        EXPECT_EQ(state.set_flow_state(step.to), step.allowed);
        // A refused step must leave the state where it was, not half changed.
        EXPECT_EQ(state.flow_state(), step.allowed ? step.to : step.from);
        if (step.allowed) {
            EXPECT_TRUE(log.lines.empty());
        } else {
            // ASSERT stops here when nothing was logged, before the first entry is read below.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.levels[0], eng::LogLevel::ERROR);
            EXPECT_EQ(log.lines[0], std::string("GameState: refused flow transition ") +
                                        GameState::flow_state_name(step.from) + " -> " +
                                        GameState::flow_state_name(step.to));
        }
    }
}

TEST_F(GameStateFlowTest, ARestoreTakesAnySavedStateAsItStandsAndAnUnknownNumberStartsAgain) {
    for (FlowState saved : ALL_STATES) {
        // Starting from SHOP makes a restore that does nothing visible. It also shows that the
        // step rule is not asked: SHOP to BOOTSTRAPPING or SELL is refused as a step but accepted
        // here, and without a log line.
        test::put_flow_state(state, FlowState::SHOP);
        test::ScopedLogCapture log;
        EXPECT_TRUE(state.restore_flow_state(static_cast<int64_t>(saved)));
        EXPECT_EQ(state.flow_state(), saved);
        EXPECT_TRUE(log.lines.empty());
    }
    // One below the range, the first number past it, and 2 to the power of 40. The last one would
    // become 0 if it were cut to 32 bits before the range check, and would then pass as
    // BOOTSTRAPPING with a result of true.
    for (int64_t unknown : {int64_t{-1}, GameState::FLOW_STATE_COUNT, int64_t{1} << 40}) {
        test::put_flow_state(state, FlowState::SHOP);
        test::ScopedLogCapture log;
        EXPECT_FALSE(state.restore_flow_state(unknown));
        // The SHOP state set above is not kept: an unknown number sends the run back to
        // BOOTSTRAPPING.
        EXPECT_EQ(state.flow_state(), FlowState::BOOTSTRAPPING) << unknown;
        EXPECT_TRUE(log.contains("GameState: saved flow state " + std::to_string(unknown))) << unknown;
    }
}

}  // namespace
}  // namespace game
