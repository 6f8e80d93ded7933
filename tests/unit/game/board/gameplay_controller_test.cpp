/*
 * Exercises the controller that builds a board's runtimes and lets action handlers reach them
 * through the ActionRuntime interface. Much of it concerns the kept lists of pegs and buckets and
 * the stamps that tell a caller whether its copy is still current: zero means no known state, and
 * a changed board must give a different number. The rest covers setup with absent parts, a second
 * setup, round reset, the shot time limit, and work put off to a later frame. Fixtures supply a
 * ready board, while two tests use a bare controller to show what works with almost nothing
 * attached.
 */
#include "game/board/gameplay_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/time/wait.h"
#include "game/board/actors/ball.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/shipped_board.h"

namespace {

// Records the stage names in the order they are reported. The duration is dropped, so the expected
// result does not depend on how fast the machine is.
class StageTimes : public game::BoardStageTimingCollector {
public:
    std::vector<std::string> stages;
    void record_stage_usec(const std::string& stage, int64_t) override { stages.push_back(stage); }
};

TEST(GameplayController, SetupBuildsEveryRuntimeOfTheBoardContract) {
    test::BoardRuntimeFixture board;
    game::GameplayController& controller = board.controller;
    EXPECT_NE(controller.shot_budget(), nullptr);
    EXPECT_NE(controller.feedback(), nullptr);
    EXPECT_NE(controller.rounds(), nullptr);
    EXPECT_NE(controller.score_breakdown(), nullptr);
    EXPECT_NE(controller.balls(), nullptr);
    EXPECT_NE(controller.pegs(), nullptr);
    EXPECT_NE(controller.buckets(), nullptr);
    EXPECT_NE(controller.queries(), nullptr);
    EXPECT_NE(controller.destroy(), nullptr);
    EXPECT_NE(controller.actions(), nullptr);
    ASSERT_NE(controller.commands(), nullptr);
    EXPECT_NE(controller.commands()->command_dispatcher(), nullptr);
    // The actions runtime holds the resolver in a smart pointer and the controller hands out a
    // plain one; both must lead to the same object.
    EXPECT_EQ(controller.action_resolver(), controller.actions()->action_resolver().get());
    // The handlers' view of the board is the same set of runtimes.
    game::ActionRuntime& runtime = controller;
    EXPECT_EQ(runtime.action_services(), controller.actions());
    EXPECT_EQ(runtime.rounds(), controller.rounds());
    EXPECT_EQ(runtime.peg_container_nodes().size(), 4u);
    EXPECT_EQ(runtime.bucket_container_nodes().size(), 3u);
}

TEST(GameplayController, TheBoardsPegListFollowsItsChildrenAsTheyChange) {
    // The list is kept between reads: every change of the children must show in the next one.
    test::BoardRuntimeFixture board;
    game::ActionRuntime& runtime = board.controller;
    std::vector<game::PegActor*> pegs = runtime.peg_container_nodes();
    ASSERT_EQ(pegs.size(), 4u);
    EXPECT_EQ(runtime.peg_container_nodes(), pegs) << "read again, the same pegs in the same order";

    auto* removed = dynamic_cast<game::Peg*>(pegs[1]);
    ASSERT_NE(removed, nullptr);
    // remove_child returns ownership. Holding the peg in taken keeps it alive, so its address
    // cannot be reused until the reset further down.
    std::unique_ptr<eng::Node> taken = board.pegs->remove_child(removed);
    EXPECT_EQ(runtime.peg_container_nodes(), (std::vector<game::PegActor*>{pegs[0], pegs[2], pegs[3]}));

    // Only the type decides: this plain node stays among the children for the rest of the test and
    // is never counted as a peg.
    board.pegs->make_child<eng::Node>("NotAPeg");
    EXPECT_EQ(runtime.peg_container_nodes().size(), 3u) << "a child that is no peg is left out";
    auto* added = board.pegs->make_child<game::Peg>("Added");
    EXPECT_EQ(runtime.peg_container_nodes().back(), added);

    // A peg freed and another made in its place, at the same address or not, is read anew.
    taken.reset();
    // The returned owner is dropped here, so the peg is freed at once and the next allocation may
    // land on its address. A list checked by comparing pointers could then miss the change.
    board.pegs->remove_child(added);
    auto* replacement = board.pegs->make_child<game::Peg>("Replacement");
    std::vector<game::PegActor*> into;
    runtime.peg_container_nodes_into(into);
    EXPECT_EQ(into.back(), replacement);
    // Three of the first four pegs remain, and the replacement makes four.
    EXPECT_EQ(into.size(), 4u);

    board.buckets->remove_child(board.buckets->get_children().front().get());
    EXPECT_EQ(runtime.bucket_container_nodes().size(), 2u);
}

TEST(GameplayController, ThePegListIsHandedOverOnlyWhenItsStampMoved) {
    test::BoardRuntimeFixture board;
    game::ActionRuntime& runtime = board.controller;
    std::vector<game::PegActor*> pegs;
    // Passing 0 says that the caller holds no list yet, so the list is filled. A real stamp must
    // not be 0, or it would be mistaken for that request.
    const uint64_t first = runtime.peg_container_nodes_since(pegs, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(pegs, runtime.peg_container_nodes());

    // Unchanged, the caller's list is left as it is: it still holds these pegs.
    std::vector<game::PegActor*> kept{nullptr};
    // The single null is a marker: had the call written to the list, four pegs would stand there
    // instead.
    EXPECT_EQ(runtime.peg_container_nodes_since(kept, first), first);
    EXPECT_EQ(kept, std::vector<game::PegActor*>{nullptr});

    // Moved, freed and replaced: each gives a new stamp and the list as it now is.
    board.pegs->move_child(board.pegs->get_children().back().get(), 0);
    // The move keeps the same four pegs and changes just their order, which callers also rely on,
    // so it has to count as a change.
    const uint64_t moved = runtime.peg_container_nodes_since(pegs, first);
    EXPECT_NE(moved, first);
    EXPECT_EQ(pegs, runtime.peg_container_nodes());
    // The peg is freed before the new one is made, so the count returns to four and the address
    // may repeat. Neither can serve as proof that nothing changed.
    board.pegs->remove_child(board.pegs->get_children().front().get()).reset();
    auto* replacement = board.pegs->make_child<game::Peg>("Replacement");
    const uint64_t replaced = runtime.peg_container_nodes_since(pegs, moved);
    EXPECT_NE(replaced, moved);
    // The stamp must not fall back to an earlier value either, or a caller still holding the first
    // list would keep it.
    EXPECT_NE(replaced, first);
    EXPECT_EQ(pegs.back(), replacement);

    std::vector<game::BucketActor*> buckets;
    const uint64_t bucket_stamp = runtime.bucket_container_nodes_since(buckets, 0);
    EXPECT_EQ(buckets, runtime.bucket_container_nodes());
    board.buckets->remove_child(board.buckets->get_children().front().get());
    EXPECT_NE(runtime.bucket_container_nodes_since(buckets, bucket_stamp), bucket_stamp);
    EXPECT_EQ(buckets.size(), 2u);
}

// The stamp is asked on every hit and answered from what it was made from: each writer of
// the board's members, between two asks, must move it, and nothing else may.
TEST(GameplayController, TheMembersStampMovesWithEveryWriterOfTheBoardsMembers) {
    test::ShippedBoard board;
    for (int64_t slot = 0; slot < 27; ++slot) {
        board.place_peg("peg.stone", slot);
    }
    const auto horseshoe = board.add_relic("relic.horseshoe");
    const auto compass = board.own<game::RelicItem>("relic.compass");
    // The compass is owned and registered but, unlike the horseshoe, not added through add_relic.
    // Both are handed to the list of changes below.
    board.database.add_item(compass, false);
    board.start_round();
    eng::Node* pegs = board.board->get_node("PegsContainer");
    eng::Node* buckets = board.board->get_node("BucketsContainer");
    ASSERT_NE(pegs, nullptr);
    ASSERT_NE(buckets, nullptr);
    game::ActionRuntime& runtime = board.controller;

    // Taken after the round has started, so the changes made by the setup above are already part
    // of this starting value.
    uint64_t stamp = runtime.members_stamp();
    ASSERT_NE(stamp, 0u);
    EXPECT_EQ(runtime.members_stamp(), stamp) << "asked again with nothing changed";
    // Read as the collector of each hit reads them, so that both containers are the ones last
    // read when the stamp is asked next.
    std::vector<game::PegActor*> read_pegs;
    std::vector<game::BucketActor*> read_buckets;
    runtime.peg_container_nodes_into(read_pegs);
    runtime.bucket_container_nodes_into(read_buckets);
    EXPECT_EQ(runtime.members_stamp(), stamp) << "reading the lists changes nothing";

    // Declared outside the loop so that a node moved into it by one change lives on while the
    // later ones run.
    std::unique_ptr<eng::Node> taken_off;
    for (const test::BoardMemberChange& change :
         test::board_member_changes(board, horseshoe, compass, taken_off)) {
        // Names the change in the failure output; without it the shared checks below would not
        // tell which writer was missed.
        SCOPED_TRACE(change.what);
        change.change();
        const uint64_t moved = runtime.members_stamp();
        EXPECT_NE(moved, 0u);
        EXPECT_NE(moved, stamp);
        EXPECT_EQ(runtime.members_stamp(), moved) << "and holds while nothing else changes";
        // The next change is compared with the state just before it, not with the start, so one
        // working writer cannot hide another that leaves the stamp alone.
        stamp = moved;
    }

    // Without its peg container the board's members are not known.
    std::unique_ptr<eng::Node> container = board.board->remove_child(pegs);
    // Freed, not merely detached: the local pointer pegs dangles from here on and must not be used
    // again.
    container.reset();
    // Zero means unknown. A caller must not treat two zeros as proof that the members stayed the
    // same.
    EXPECT_EQ(runtime.members_stamp(), 0u);
}

TEST(GameplayController, SetUpAgainOnAnotherBoardItReadsThatBoardsMembers) {
    test::BoardRuntimeFixture first;
    test::BoardRuntimeFixture second(2, 2);
    game::GameplayController& controller = first.controller;
    std::vector<game::PegActor*> pegs;
    std::vector<game::BucketActor*> buckets;
    const uint64_t pegs_stamp = controller.peg_container_nodes_since(pegs, 0);
    controller.bucket_container_nodes_into(buckets);
    const uint64_t members = controller.members_stamp();
    ASSERT_NE(members, 0u);

    // The second setup follows directly, with no teardown between. Lists and stamps read from the
    // first board must not survive it.
    controller.setup(&second.run, &second.database, &second.loadout, nullptr, second.board, second.pegs,
                     second.balls, second.buckets, second.drop_area, second.pool, nullptr, &second.bus);
    // The old board's stamp is offered as the known one. If it matched, the call would leave pegs
    // untouched, still pointing at the first board's pegs.
    EXPECT_NE(controller.peg_container_nodes_since(pegs, pegs_stamp), pegs_stamp);
    EXPECT_EQ(pegs, second.controller.peg_container_nodes());
    controller.bucket_container_nodes_into(buckets);
    EXPECT_EQ(buckets, second.controller.bucket_container_nodes());
    EXPECT_NE(controller.members_stamp(), members);
    EXPECT_NE(controller.members_stamp(), 0u);
}

TEST(GameplayController, ABoardWithoutBucketsOrDatabaseStillSetsUp) {
    // The zero gives a board without buckets and the false leaves out the database.
    test::BoardRuntimeFixture board(2, 0, false);
    EXPECT_TRUE(board.controller.bucket_container_nodes().empty());
    EXPECT_FALSE(board.physics_frame());

    game::GameplayController bare;
    // Every collaborator is null here. Setup must still create actions and the physics step, since
    // both are used below without a null check.
    bare.setup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr);
    EXPECT_EQ(bare.action_resolver(), nullptr);
    EXPECT_EQ(bare.get_stat_modifier_registry(), nullptr);
    EXPECT_FALSE(bare.physics_step().run_physics_frame());
    // With no run or board behind it, the notification must neither crash nor leave an action
    // queued.
    bare.actions()->notify_cash_gained(3.0);
    EXPECT_FALSE(bare.actions()->has_pending_actions());
}

TEST(GameplayController, ForcedSettleIsReportedEveryFrameUntilTheShotEnds) {
    test::BoardRuntimeFixture board;
    game::ShotBudget& budget = *board.controller.shot_budget();
    budget.warnings_enabled = false;
    // A limit of zero is used up the moment the shot begins, so the first frame already reports
    // the forced settle.
    budget.max_duration_seconds = 0.0;
    board.controller.shot_budget()->begin_shot();
    EXPECT_TRUE(board.physics_frame());
    // The report is a state, not a one-time event: the second frame gives it again, and end_shot
    // is what clears it.
    EXPECT_TRUE(board.physics_frame());
    board.controller.shot_budget()->end_shot();
    EXPECT_FALSE(board.physics_frame());
}

TEST(GameplayController, PausedScreenKeepsTheShotAlive) {
    test::BoardRuntimeFixture board;
    game::ShotBudget& budget = *board.controller.shot_budget();
    budget.max_duration_seconds = 0.05;
    board.controller.shot_budget()->begin_shot();
    // The pause menu pauses the whole screen tree; the board hears it from its stage.
    board.stage.set_paused(true);
    // The clock moves 80 ms against a limit of 50 ms. Counted as play time, that would end the
    // shot; since the stage is paused, some of the limit must remain.
    eng::Clock::advance_virtual_usec(80000);
    board.stage.set_paused(false);
    EXPECT_FALSE(board.physics_frame());
    EXPECT_GT(budget.get_remaining_seconds(), 0.0);
}

TEST(GameplayController, RoundResetRebuildsDroppedRuntimesAndSkipsOptionalOnes) {
    test::BoardRuntimeFixture board;
    // These are dropped by name to imitate a board that has lost them. The destroy runtime is left
    // alone on purpose: the end of the test uses it against the rebuilt ones.
    for (const char* name :
         {"commands", "balls", "pegs", "actions", "buckets", "score_breakdown", "rounds"}) {
        board.controller.drop_runtime_for_test(name);
    }
    board.controller.reset_round_runtime();
    EXPECT_NE(board.controller.commands(), nullptr);
    EXPECT_NE(board.controller.commands()->command_dispatcher(), nullptr);
    EXPECT_NE(board.controller.balls(), nullptr);
    EXPECT_NE(board.controller.pegs(), nullptr);
    // Actions and rounds are not brought back by the reset, whereas commands, balls and pegs are.
    // The physics frame below must therefore cope with both being null.
    EXPECT_EQ(board.controller.actions(), nullptr);
    EXPECT_EQ(board.controller.rounds(), nullptr);
    EXPECT_FALSE(board.controller.physics_step().run_physics_frame());

    // The runtimes that stayed reach the rebuilt ones, never the dropped ones.
    game::Ball* ball =
        board.controller.balls()->drop_ball(test::BoardRuntimeFixture::ball_item(), {150.0f, 100.0f});
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(board.controller.commands()->effective_active_ball_count(), 1);
    // The surviving destroy runtime acts on a ball from the rebuilt balls runtime. Had it kept a
    // pointer to the dropped one, the count read from the rebuilt commands would not go from 1
    // back to 0.
    EXPECT_TRUE(board.controller.destroy()->destroy_ball_temp(ball, "", game::DestroyEvent::Source::RELIC,
                                                              nullptr, nullptr, nullptr));
    EXPECT_EQ(board.controller.commands()->effective_active_ball_count(), 0);
}

TEST(GameplayController, LandingsAreFinishedAfterThePhysicsCallbackWithTiming) {
    test::BoardRuntimeFixture board;
    StageTimes times;
    // The collector is lent by plain pointer; the test keeps ownership.
    board.controller.physics_step().timing_collector = &times;
    board.physics_frame();
    // Actions are pumped before commands are flushed, so commands queued by an action can still go
    // out in the same frame.
    const std::vector<std::string> expected = {"action_pump", "command_flush"};
    EXPECT_EQ(times.stages, expected);

    auto item = test::BoardRuntimeFixture::ball_item();
    game::Ball* ball = board.controller.balls()->drop_ball(item, {150.0f, 1150.0f});
    ASSERT_NE(ball, nullptr);
    auto* bucket = dynamic_cast<game::Bucket*>(board.buckets->get_child(0));
    ASSERT_NE(bucket, nullptr);
    // Emitted by hand in place of a physics contact, so the landing happens at a known moment.
    bucket->ball_landed.emit(ball, bucket);
    // Deferred: nothing is finished until the end of the frame.
    EXPECT_EQ(board.controller.rounds()->get_balls_landed_count(), 0);
    // One frame runs the deferred work, which both counts the landing and takes the ball off the
    // board.
    board.frames(1);
    EXPECT_EQ(board.controller.rounds()->get_balls_landed_count(), 1);
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 0);
}

}  // namespace

// Counts one step after the next physics frame and another after the wait. The counter is held by
// reference across both suspensions, so it must outlive the task.
eng::Task note_after(double seconds, int& steps) {
    co_await eng::Wait::next_physics_frame();
    ++steps;
    co_await eng::Wait::seconds(seconds);
    ++steps;
}

// Teleports, refires and delayed spawns are board tasks: a board outside any stage (headless
// tools) must still run them, one physics step of game time per frame.
TEST(GameplayController, BoardTasksRunWithoutAStage) {
    game::GameplayController bare;
    eng::Node board("Board");
    bare.setup(nullptr, nullptr, nullptr, nullptr, &board, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr);
    int steps = 0;
    // A nonzero id means that the task was accepted. Its body waits for a physics frame first, so
    // the counter is still 0 on the next line.
    ASSERT_NE(bare.start_board_task(note_after(0.1, steps), {}), 0u);
    EXPECT_EQ(steps, 0);
    // With no stage to drive it, the physics step itself has to advance the task; this first step
    // ends the frame wait and starts the 0.1 s one.
    bare.physics_step().run_physics_frame();
    EXPECT_EQ(steps, 1);
    for (int frame = 0; frame < 4; ++frame) {
        bare.physics_step().run_physics_frame();
    }
    EXPECT_EQ(steps, 1) << "a 0.1 s wait outlasts four physics steps";
    // Together with the four steps above this makes fourteen since the wait began, enough to cover
    // 0.1 s.
    for (int frame = 0; frame < 10; ++frame) {
        bare.physics_step().run_physics_frame();
    }
    EXPECT_EQ(steps, 2);
}
