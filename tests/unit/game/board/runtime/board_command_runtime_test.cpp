/*
 * Checks how the board's command runtime queues world mutations and commits them on a flush: the
 * order of kinds, the budgets per physics frame, and what is held back or dropped under generation
 * pressure or a forced settle. The usual path is to queue commands, flush, then step physics to
 * renew the budgets. Scheduling tests swap in a dispatcher that records command types, so order
 * and counts can be read without changing the board. Refire tests keep the fixture's own
 * dispatcher and count the balls that really drop, completing effect handles by hand where timing
 * matters.
 */
#include "game/board/runtime/board_command_runtime.h"

#include <gtest/gtest.h>

#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/commands/transform_peg_command.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/resolver_recording_handler.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

/// A command of any type, for the kinds whose commit the scheduler only routes.
class NamedCommand : public game::GameplayCommand {
public:
    explicit NamedCommand(std::string type) : _type(std::move(type)) {}
    std::string type_name() const override { return _type; }

private:
    std::string _type;
};

game::GameplayCommandRef named(const std::string& type) {
    return std::make_shared<NamedCommand>(type);
}

// With the flag set, a spawn is discarded when generation is full; without it, the spawn stays
// queued until there is room.
game::GameplayCommandRef spawn(bool drop_when_full = false) {
    auto command = game::SpawnBallCommand::make(test::BoardRuntimeFixture::ball_item());
    command->drop_when_generation_full = drop_when_full;
    return command;
}

/// The board with a dispatcher that records every commit instead of carrying it out.
struct SchedulerFixture : test::BoardRuntimeFixture {
    // Shared with the recording handlers, which append to it. It is initialised before the
    // constructor body runs, where the dispatcher needs it.
    std::shared_ptr<test::ResolverRecordingHandler::Record> record =
        std::make_shared<test::ResolverRecordingHandler::Record>();
    // Borrowed from the controller in the constructor; the fixture does not own it.
    game::BoardCommandRuntime* commands = nullptr;

    SchedulerFixture() {
        commands = controller.commands();
        // The list covers each kind that the tests below queue by name, so a test that flushes a
        // new kind should extend it.
        commands->setup_command_dispatcher(test::ResolverRecordingHandler::make_dispatcher(
            {"destroy_ball", "destroy_peg", "damage_peg", "transform_peg", "emit_vfx", "spawn_ball",
             "refire_ball"},
            record, &controller));
    }
    // Budgets are counted per physics frame, so flushes share one allowance until this is called.
    void next_physics_frame() { stage.process_physics(eng::Stage::PHYSICS_STEP); }
};

TEST(BoardCommandRuntime, DestroysGoFirstKindByKind) {
    SchedulerFixture board;
    // The spawn is queued first and the ball destroy last, and the transform precedes the damage,
    // so plain queue order would fail the check.
    board.commands->queue_world_mutation(spawn());
    board.commands->queue_world_mutation(named("destroy_peg"));
    board.commands->queue_world_mutation(named("transform_peg"));
    board.commands->queue_world_mutation(named("damage_peg"));
    board.commands->queue_world_mutation(named("destroy_ball"));
    board.commands->flush_world_mutations();
    const std::vector<std::string> expected = {"destroy_ball", "destroy_peg", "damage_peg", "transform_peg",
                                               "spawn_ball"};
    EXPECT_EQ(board.record->types, expected);
    EXPECT_FALSE(board.commands->has_pending_world_mutations());
}

TEST(BoardCommandRuntime, SpawnBudgetIsPerPhysicsFrameAndSharedByFlushes) {
    SchedulerFixture board;
    for (int index = 0; index < 10; ++index) {
        board.commands->queue_world_mutation(spawn());
    }
    board.commands->flush_world_mutations();
    // Eight of the ten spawns fit the frame's budget; the other two stay queued and are not lost.
    EXPECT_EQ(board.record->types.size(), 8u);
    EXPECT_EQ(board.commands->queued_world_mutations().size(), 2u);

    // A second flush in the same physics frame (a landing) gets nothing more for spawns, but a
    // destroy still goes through.
    board.commands->queue_world_mutation(named("destroy_ball"));
    board.commands->flush_world_mutations();
    EXPECT_EQ(board.record->types.size(), 9u);
    EXPECT_EQ(board.record->types.back(), "destroy_ball");
    ASSERT_EQ(board.commands->queued_world_mutations().size(), 2u);

    board.next_physics_frame();
    board.commands->flush_world_mutations();
    // The new frame renews the spawn budget, so the two waiting spawns join the nine earlier
    // commits.
    EXPECT_EQ(board.record->types.size(), 11u);
    EXPECT_TRUE(board.commands->queued_world_mutations().empty());
}

TEST(BoardCommandRuntime, MutationBudgetCapsAFrameAt128) {
    SchedulerFixture board;
    // Together 180 commands are queued. The first flush commits 128 destroys, leaving 2 destroys
    // and all 50 effects for the next frame.
    for (int index = 0; index < 130; ++index) {
        board.commands->queue_world_mutation(named("destroy_peg"));
    }
    for (int index = 0; index < 50; ++index) {
        board.commands->queue_world_mutation(named("emit_vfx"));
    }
    board.commands->flush_world_mutations();
    EXPECT_EQ(board.record->types.size(), 128u);
    board.next_physics_frame();
    board.commands->flush_world_mutations();
    // Two destroys, then at most 48 effects.
    EXPECT_EQ(board.record->types.size(), 128u + 2u + 48u);
    // Effects have a cap of their own: 50 - 48 = 2 remain, although that frame committed only 50
    // commands in all, well under 128.
    EXPECT_EQ(board.commands->queued_world_mutations().size(), 2u);
}

TEST(BoardCommandRuntime, GenerationPressureHoldsGeneratedWorkBack) {
    SchedulerFixture board;
    board.commands->active_ball_generation_limit = 1;
    // A delayed spawn that is still pending counts towards the limit, so pressure starts here
    // without a single live ball.
    board.commands->begin_pending_delayed_ball_spawn();
    ASSERT_TRUE(board.commands->is_ball_generation_pressure_active());
    board.commands->queue_world_mutation(spawn());
    board.commands->queue_world_mutation(named("refire_ball"));
    board.commands->queue_world_mutation(named("emit_vfx"));
    // This spawn may be dropped, so it is discarded and counted, whereas the plain spawn queued
    // earlier waits.
    board.commands->queue_world_mutation(spawn(true));
    board.commands->queue_world_mutation(named("transform_peg"));
    board.commands->queue_world_mutation(named("destroy_ball"));
    board.commands->flush_world_mutations();
    const std::vector<std::string> expected = {"destroy_ball", "transform_peg"};
    EXPECT_EQ(board.record->types, expected);
    EXPECT_EQ(board.commands->generation_saturation_drop_count, 1);
    // The plain spawn, the refire and the effect are held. The transform and the destroy generate
    // nothing, so pressure does not stop them.
    ASSERT_EQ(board.commands->queued_world_mutations().size(), 3u);
    EXPECT_EQ(board.commands->queued_world_mutations()[0].kind, "spawn_ball");

    // Once the pressure eases the waiting work runs, in order.
    board.commands->end_pending_delayed_ball_spawn();
    board.next_physics_frame();
    board.commands->flush_world_mutations();
    // The two earlier commits plus the three that waited make five.
    EXPECT_EQ(board.record->types.size(), 5u);
}

TEST(BoardCommandRuntime, ForcedSettleDropsSpawnsAndRefiresButKeepsTheRest) {
    SchedulerFixture board;
    game::ShotBudget& budget = *board.controller.shot_budget();
    budget.warnings_enabled = false;
    budget.begin_shot();
    // The settle comes before anything is queued, so the flush itself has to sort out what may
    // still run.
    budget.force_settle("test");
    board.commands->queue_world_mutation(spawn());
    board.commands->queue_world_mutation(named("refire_ball"));
    board.commands->queue_world_mutation(named("emit_vfx"));
    board.commands->queue_world_mutation(named("transform_peg"));
    board.commands->queue_world_mutation(named("destroy_peg"));
    board.commands->flush_world_mutations();
    // Unlike generation pressure, a forced settle lets the effect through. The spawn and the
    // refire are removed and counted in the budget instead of waiting, which leaves the queue
    // empty.
    const std::vector<std::string> expected = {"destroy_peg", "transform_peg", "emit_vfx"};
    EXPECT_EQ(board.record->types, expected);
    EXPECT_EQ(budget.ball_spawns_dropped, 1);
    EXPECT_EQ(budget.refires_dropped, 1);
    EXPECT_FALSE(board.commands->has_pending_world_mutations());
}

TEST(BoardCommandRuntime, AFlushInsideACommitDoesNothing) {
    SchedulerFixture board;
    auto record = std::make_shared<test::ResolverRecordingHandler::Record>();
    auto dispatcher = std::make_shared<game::CommandDispatcher>();
    auto handler = std::make_shared<test::ResolverRecordingHandler>("destroy_ball", record);
    // Each commit calls flush again while the outer flush is still walking its work.
    handler->on_commit = [&](const game::GameplayCommandRef&) { board.commands->flush_world_mutations(); };
    dispatcher->register_handler(handler);
    board.commands->setup_command_dispatcher(dispatcher);
    board.commands->queue_world_mutation(named("destroy_ball"));
    board.commands->queue_world_mutation(named("destroy_ball"));
    board.commands->flush_world_mutations();
    // Two commands give exactly two commits, so the nested calls neither repeat nor lose one.
    EXPECT_EQ(record->types.size(), 2u);
}

TEST(BoardCommandRuntime, PendingUniqueTransformBlocksItsCatalogue) {
    SchedulerFixture board;
    auto unique_peg = std::make_shared<game::PegItem>();
    unique_peg->catalog_id = "peg.ruby";
    unique_peg->unique = true;
    // Queued but never flushed, so the answers below come from the waiting command and not from a
    // peg on the board.
    board.commands->queue_world_mutation(game::TransformPegCommand::make(0, unique_peg));
    EXPECT_TRUE(board.commands->has_pending_unique_peg_transform("peg.ruby"));
    EXPECT_FALSE(board.commands->has_pending_unique_peg_transform("peg.topaz"));
    EXPECT_FALSE(board.commands->has_pending_unique_peg_transform(""));
    // The board queries take the queue into account too, so the catalogue entry is unavailable
    // before the transform commits.
    EXPECT_TRUE(board.controller.queries()->is_unique_peg_catalog_unavailable("peg.ruby"));
}

// ---- echo refires --------------------------------------------------------------------------------

TEST(BoardCommandRuntime, RefiresStartFourAFrameAndFourInFlight) {
    test::BoardRuntimeFixture board;
    // Held effects keep each refire animation in flight until its handle is completed, which makes
    // the limit visible.
    board.hold_vfx = true;
    game::BoardCommandRuntime& commands = *board.controller.commands();
    for (int index = 0; index < 6; ++index) {
        commands.queue_refire_ball_item_after_land(test::BoardRuntimeFixture::ball_item(), {200.0f, 900.0f},
                                                   {}, {}, true);
    }
    commands.flush_world_mutations();
    // Of six refires, four start and two stay queued. Both groups are outstanding work, so the
    // pending checks below must still hold.
    EXPECT_EQ(commands.refire_animations_in_flight(), 4);
    EXPECT_EQ(commands.queued_refire_count(), 2);
    EXPECT_TRUE(commands.has_pending_world_mutations());
    EXPECT_TRUE(commands.has_pending_delayed_ball_spawns());

    // A new physics frame alone starts nothing: all four animations still fly.
    board.stage.process_physics(eng::Stage::PHYSICS_STEP);
    commands.flush_world_mutations();
    EXPECT_EQ(commands.queued_refire_count(), 2);

    // Two animations land; their balls drop and two more start on the next frame.
    board.vfx[0]->handle->complete();
    board.vfx[1]->handle->complete();
    // Completing a handle is followed by a frame step before the balls are counted, so the
    // continuation has run by then.
    board.frames(1);
    EXPECT_EQ(commands.refire_animations_in_flight(), 2);
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 2);
    board.stage.process_physics(eng::Stage::PHYSICS_STEP);
    commands.flush_world_mutations();
    // Two animations were still flying and the two queued refires fill the free places, which
    // brings the count back to four.
    EXPECT_EQ(commands.refire_animations_in_flight(), 4);
    EXPECT_EQ(commands.queued_refire_count(), 0);
}

TEST(BoardCommandRuntime, RefireTextsTellTemporaryFromOwnedBalls) {
    test::ScopedShippedTexts shipped_texts;
    test::BoardRuntimeFixture board;
    std::vector<std::string> texts;
    board.controller.events().feedback_text.connect(
        [&](std::string text, eng::Vector2, eng::Color) { texts.push_back(std::move(text)); });
    auto owned = test::BoardRuntimeFixture::ball_item("owned_ball", false);
    // The owned ball is registered so that its id can be found in the database, as the next line
    // confirms.
    board.database.add_item(owned, false);
    ASSERT_NE(board.database.get_ball_by_id("owned_ball"), nullptr);
    game::BoardCommandRuntime& commands = *board.controller.commands();
    commands.queue_refire_ball_item_after_land(test::BoardRuntimeFixture::ball_item(), {200.0f, 900.0f}, {},
                                               {}, true);
    commands.queue_refire_ball_item_after_land(owned, {300.0f, 900.0f}, {}, {}, true);
    // Without a feedback position the animation starts at the fallback point and no text shows.
    commands.queue_refire_ball_item_after_land(test::BoardRuntimeFixture::ball_item(), eng::Vector2::unset(),
                                               {}, {}, true);
    commands.flush_world_mutations();
    // Texts follow queue order: the fixture's default ball gives the first and the owned ball the
    // second. The third refire has no position, so three refires yield only two texts.
    const std::vector<std::string> expected = {"Refire", "Respawn"};
    EXPECT_EQ(texts, expected);
    // Effects are not held in this test, so all three balls are already active when the flush
    // returns.
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 3);
    ASSERT_EQ(board.count_vfx("ball.echo_refire"), 3);
    // The refire without a position was queued last, so the last effect request shows the fallback
    // point, (360, 960).
    EXPECT_FLOAT_EQ(board.vfx.back()->canvas_position.x, 360.0f);
    EXPECT_FLOAT_EQ(board.vfx.back()->canvas_position.y, 960.0f);
}

TEST(BoardCommandRuntime, RoundResetVoidsFlyingRefiresAndForcedSettleDropsWaitingOnes) {
    test::BoardRuntimeFixture board;
    board.hold_vfx = true;
    game::BoardCommandRuntime& commands = *board.controller.commands();
    commands.queue_refire_ball_item_after_land(test::BoardRuntimeFixture::ball_item(), {200.0f, 900.0f}, {},
                                               {}, true);
    commands.flush_world_mutations();
    ASSERT_EQ(commands.refire_animations_in_flight(), 1);
    // The reset happens while the animation is flying. Its late completion must neither drop a
    // ball into the new round nor disturb the counters, which are already cleared.
    board.controller.reset_round_runtime();
    board.vfx[0]->handle->complete();
    board.frames(1);
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 0);
    EXPECT_EQ(commands.refire_animations_in_flight(), 0);
    EXPECT_EQ(commands.pending_delayed_ball_spawns(), 0);

    game::ShotBudget& budget = *board.controller.shot_budget();
    budget.warnings_enabled = false;
    budget.begin_shot();
    // A limit of 0 does not hold generation back: four of the six refires below still start, and
    // only the limit on refires leaves two waiting.
    commands.active_ball_generation_limit = 0;
    for (int index = 0; index < 6; ++index) {
        commands.queue_refire_ball_item_after_land(test::BoardRuntimeFixture::ball_item(), {200.0f, 900.0f},
                                                   {}, {}, true);
    }
    // The earlier flush already started one refire in its physics frame, so a step is needed to
    // get the full allowance of four.
    board.stage.process_physics(eng::Stage::PHYSICS_STEP);
    commands.flush_world_mutations();
    ASSERT_EQ(commands.queued_refire_count(), 2);
    budget.force_settle("test");
    board.stage.process_physics(eng::Stage::PHYSICS_STEP);
    commands.flush_world_mutations();
    EXPECT_EQ(commands.queued_refire_count(), 0);
    // Only the two refires still queued are dropped and counted. The four already in flight are
    // not part of this number.
    EXPECT_EQ(budget.refires_dropped, 2);
}

}  // namespace

namespace {

TEST(BoardCommandRuntime, DelayedSpawnWaitsForItsLaunchEffectAndDiesWithTheRound) {
    // Both passes share the same setup on a fresh board, so the reset alone accounts for the
    // different outcome.
    for (bool reset_during_wait : {false, true}) {
        SchedulerFixture board;
        board.hold_vfx = true;
        auto command = game::SpawnBallCommand::make(test::BoardRuntimeFixture::ball_item());
        command->launch_vfx_id = "ball.egg_hatch";
        board.commands->start_delayed_spawn_with_vfx(command, 7);
        // The spawn counts as pending from the moment its effect starts, although nothing has been
        // committed yet.
        EXPECT_EQ(board.commands->pending_delayed_ball_spawns(), 1);
        EXPECT_TRUE(board.commands->has_pending_delayed_ball_spawns());
        EXPECT_TRUE(board.record->types.empty());
        if (reset_during_wait) {
            board.controller.reset_round_runtime();
        }
        // The effect completes in both passes, so after a reset it is the continuation that must
        // notice its round is over.
        board.vfx.back()->handle->complete();
        board.frames(1);
        // Without the reset the spawn commits once; with it, never. The pending count returns to
        // zero either way, so no stale spawn keeps the board waiting.
        EXPECT_EQ(board.record->types.size(), reset_during_wait ? 0u : 1u);
        EXPECT_EQ(board.commands->pending_delayed_ball_spawns(), 0);
        // A spawn voided by a round reset is not booked as a budget drop, in contrast to one
        // refused by a forced settle.
        EXPECT_EQ(board.controller.shot_budget()->ball_spawns_dropped, 0);
    }
}

}  // namespace
