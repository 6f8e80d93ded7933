/*
 * Drives a handler of one command class through commit, commit_handed and carry_out, and checks
 * which commands get as far as its typed _commit. ProbeHandler sits at the end of that path: it
 * keeps what reaches it and answers with the amount, so a refusal shows as an empty list with an
 * answer of none. The last test gives real handlers a command of another kind and reads the fake
 * board for traces. A handler needs setup with a runtime first; until then even its own kind is
 * refused.
 */
#include "game/actions/command_dispatch/typed_command_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/actions/commands/add_cash_command.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/damage_peg_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/refire_ball_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/items/ball_item.h"
#include "tests/support/log_capture.h"
#include "tests/support/resolver_fake_board.h"

namespace {

using game::ActionValue;

/// Records what reaches the typed commit, and answers with the amount.
class ProbeHandler : public game::TypedCommandHandler<game::AddCashCommand> {
public:
    // Shared handles, not values, so that a test can compare addresses and tell the very command
    // from a copy of it.
    std::vector<game::AddCashCommandRef> reached;

protected:
    ActionValue _commit(const game::AddCashCommandRef& command, const std::shared_ptr<game::ActionFrame>&,
                        const eng::Dictionary&) override {
        reached.push_back(command);
        return eng::Variant(command->amount);
    }
};

TEST(TypedCommandHandler, ServesItsKindAndRefusesEverythingElseQuietly) {
    test::ResolverFakeBoard board;
    ProbeHandler handler;
    EXPECT_EQ(handler.command_type(), "add_cash");
    auto cash = game::AddCashCommand::make(5.0);

    // Capturing starts before the first refusal, so the check on empty lines covers all three: no
    // runtime, another kind and no command.
    test::ScopedLogCapture log;
    EXPECT_TRUE(handler.commit(cash, nullptr, {}).is_none()) << "no runtime yet";
    handler.setup(&board);
    EXPECT_TRUE(handler.commit(game::AddScoreCommand::make(eng::Variant(5.0), {}), nullptr, {}).is_none());
    EXPECT_TRUE(handler.commit(nullptr, nullptr, {}).is_none());
    EXPECT_TRUE(handler.reached.empty());
    EXPECT_TRUE(log.lines.empty()) << "a refusal says nothing";

    EXPECT_DOUBLE_EQ(handler.commit(cash, nullptr, {}).as_float(), 5.0);
    ASSERT_EQ(handler.reached.size(), 1u);
    EXPECT_EQ(handler.reached[0], cash) << "the same command, not a copy";
}

/// A cash command of a class of its own, still of the cash kind by name.
class MarkedCashCommand : public game::AddCashCommand {};

// A handed command is refused as a shared one is (no runtime, another kind, none), and reaches the
// typed commit as that very command when it is of the kind, by its exact class or a derived one;
// carried out with no answer read, it is served and refused the same.
TEST(TypedCommandHandler, AHandedCommandIsServedAndRefusedAsASharedOneIs) {
    test::ResolverFakeBoard board;
    auto exact = game::AddCashCommand::make(5.0);
    auto derived = std::make_shared<MarkedCashCommand>();
    // An amount unlike the 5.0 of the exact command, so the answer also tells which of the two was
    // served.
    derived->amount = 7.0;
    struct Case {
        bool with_runtime;
        game::GameplayCommandRef command;
        bool reaches;
    };
    for (const bool carried : {false, true}) {
        // Only the first row leaves the runtime out; it uses a command that the fourth row shows
        // to be accepted, so the missing setup alone explains the refusal.
        for (const Case& c : {Case{false, exact, false}, Case{true, nullptr, false},
                              Case{true, game::AddScoreCommand::make(eng::Variant(5.0), {}), false},
                              Case{true, exact, true}, Case{true, derived, true}}) {
            ProbeHandler handler;
            if (c.with_runtime) {
                handler.setup(&board);
            }
            // Taken before the handle is moved away, since the moved handle can no longer say
            // which command it held.
            const game::GameplayCommand* handed = c.command.get();
            // A share of its own to give up: exact and derived must live on for the second pass of
            // the outer loop.
            game::GameplayCommandRef handle = c.command;
            test::ScopedLogCapture log;
            // Stays none on the carried path, which returns nothing; there the reached list alone
            // tells served from refused.
            ActionValue answer;
            if (carried) {
                handler.carry_out(std::move(handle), nullptr, {});
            } else {
                answer = handler.commit_handed(std::move(handle), nullptr, {});
            }
            EXPECT_TRUE(log.lines.empty());
            if (!c.reaches) {
                EXPECT_TRUE(answer.is_none());
                EXPECT_TRUE(handler.reached.empty()) << carried;
                continue;
            }
            ASSERT_EQ(handler.reached.size(), 1u) << carried;
            EXPECT_EQ(handler.reached[0].get(), handed) << "the same command, not a copy";
            if (!carried) {
                EXPECT_DOUBLE_EQ(answer.as_float(), handler.reached[0]->amount);
            }
        }
    }
}

// Each pair is a near miss: two amounts, two commands on a peg, two on a ball. A handler that
// acted on the shared part without checking the class would leave a mark on the board.
TEST(TypedCommandHandler, BoardHandlersGivenAnotherKindLeaveTheBoardAlone) {
    test::ResolverFakeBoard board;
    test::ResolverFakePeg peg;
    auto ball = std::make_shared<game::BallItem>();
    struct Case {
        game::CommandHandlerRef handler;
        game::GameplayCommandRef command;
    };
    for (const Case& c :
         {Case{std::make_shared<game::AddCashCommandHandler>(),
               game::AddScoreCommand::make(eng::Variant(9.0), {})},
          Case{std::make_shared<game::DestroyPegCommandHandler>(), game::DamagePegCommand::make(&peg, 1.0)},
          Case{std::make_shared<game::SpawnBallCommandHandler>(), game::RefireBallCommand::make(ball)}}) {
        c.handler->setup(&board);
        EXPECT_TRUE(c.handler->commit(c.command, nullptr, {{"immediate", true}}).is_none())
            << c.command->type_name();
    }
    // One board serves all three rows, so a single look after the loop covers them together.
    EXPECT_TRUE(board.log.empty());
    EXPECT_DOUBLE_EQ(board.wallet, 0.0);
    EXPECT_DOUBLE_EQ(board.score, 0.0);
}

}  // namespace
