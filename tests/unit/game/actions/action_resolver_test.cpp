#include "game/actions/action_resolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "game/actions/action_status.h"
#include "game/actions/board/action_frame_observer.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/actions/commands/add_imperishable_command.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/refresh_hud_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/effects/gameplay_effect.h"
#include "game/actions/event_record.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/score_settlement.h"
#include "game/core/score_lane.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/stat_block.h"
#include "tests/support/log_capture.h"
#include "tests/support/resolver_fake_board.h"
#include "tests/support/resolver_recording_handler.h"
#include "tests/support/scoped_virtual_clock.h"

namespace {

using game::ActionFrameRef;
using game::GameplayAction;
using game::GameplayActionRef;
using game::RuleContext;

const std::vector<std::string> ALL_TYPES = {
    "add_score",  "add_cash",   "add_imperishable", "add_regeneration", "refresh_hud",   "destroy_peg",
    "damage_peg", "spawn_ball", "destroy_ball",     "refire_ball",      "transform_peg", "emit_vfx"};

int count_lines(const test::ScopedLogCapture& log, const std::string& text) {
    int found = 0;
    for (const std::string& line : log.lines) {
        found += line.find(text) != std::string::npos ? 1 : 0;
    }
    return found;
}

/// Keeps every frame the resolver finishes, in order.
class FrameLog : public game::ActionFrameObserver {
public:
    std::vector<ActionFrameRef> frames;
    void record_action_frame(const ActionFrameRef& frame) override { frames.push_back(frame); }

    std::vector<ActionFrameRef> of_type(const std::string& type) const {
        std::vector<ActionFrameRef> found;
        for (const auto& frame : frames) {
            if (frame->action->action_type == type) {
                found.push_back(frame);
            }
        }
        return found;
    }
};

/// An effect that pushes another of its kind every time it is applied.
class EchoEffect : public game::GameplayEffect {
public:
    explicit EchoEffect(int* applied) : _applied(applied) {}
    void apply(RuleContext& context) override {
        ++*_applied;
        context.push_effect(std::make_shared<EchoEffect>(_applied));
    }

private:
    int* _applied;
};

// The resolver's per-frame time budget reads the process clock: on virtual time it holds still
// unless a test moves it, so a loaded machine never leaves actions for the next pump.
class ActionResolverTest : public ::testing::Test {
protected:
    test::ScopedVirtualClock clock;

    void SetUp() override {
        record = std::make_shared<test::ResolverRecordingHandler::Record>();
        dispatcher = test::ResolverRecordingHandler::make_dispatcher(ALL_TYPES, record, &board);
        registry = std::make_shared<game::RuleRegistry>();
        resolver.setup(&board, registry, dispatcher);
        resolver.set_frame_observer(&frames);

        ball_item = std::make_shared<game::BallItem>();
        ball_item->catalog_id = "ball.standard";
        ball.carried_item = ball_item;
        ball.position = {100.0f, 200.0f};
        peg_item = std::make_shared<game::PegItem>();
        peg_item->catalog_id = "peg.basic";
        peg.item = peg_item;
        peg.position = {50.0f, 60.0f};
        bucket.item = std::make_shared<game::BucketItem>();
        bucket.item->catalog_id = "bucket.ten";
        bucket.position = {300.0f, 1200.0f};
    }

    void bind(game::ActionType type, game::ActionPhase phase, std::function<void(RuleContext&)> handler,
              game::ActionRole role = game::ActionRole::ANY, int64_t priority = 0,
              const std::string& once_key = "", const std::string& rule_id = "test.rule") {
        registry->register_binding(game::RuleBinding::make(
            rule_id, type, phase, RuleContext::handler(std::move(handler)), role, priority, once_key));
    }

    /// Puts `pegs` on the board in order, each carrying an item of its own ("peg.0", "peg.1", ...).
    void place_board_pegs(std::vector<test::ResolverFakePeg>& pegs) {
        for (size_t i = 0; i < pegs.size(); ++i) {
            pegs[i].item = std::make_shared<game::PegItem>();
            pegs[i].item->catalog_id = "peg." + std::to_string(i);
            board.peg_container.push_back(&pegs[i]);
        }
    }

    GameplayActionRef peg_hit(bool valid = true) { return peg_hit_on(peg, valid); }
    /// The ball's hit on `target`, with the item the peg holds now.
    GameplayActionRef peg_hit_on(test::ResolverFakePeg& target, bool valid = true) {
        auto hit = game::HitEvent::make(&ball, &target, valid);
        return GameplayAction::make("peg_hit", {{"peg", game::ActionValue(&target)},
                                                {"peg_item", target.item},
                                                {"ball", game::ActionValue(&ball)},
                                                {"ball_item", ball_item},
                                                {"hit_event", hit}});
    }

    GameplayActionRef bucket_land() {
        return GameplayAction::make(
            "bucket_land", {{"ball", game::ActionValue(&ball)}, {"bucket", game::ActionValue(&bucket)}});
    }

    test::ResolverFakeBoard board;
    std::shared_ptr<test::ResolverRecordingHandler::Record> record;
    std::shared_ptr<game::CommandDispatcher> dispatcher;
    game::RuleRegistryRef registry;
    game::ActionResolver resolver;
    FrameLog frames;
    std::shared_ptr<game::BallItem> ball_item;
    std::shared_ptr<game::PegItem> peg_item;
    test::ResolverFakeBall ball;
    test::ResolverFakePeg peg;
    test::ResolverFakeBucket bucket;
};

TEST_F(ActionResolverTest, NumbersRootsAndChildren) {
    auto hit = resolver.enqueue_root(peg_hit());
    EXPECT_EQ(hit->action_id, 1);
    EXPECT_EQ(hit->parent_action_id, 0);
    EXPECT_EQ(hit->root_action_id, 1);
    EXPECT_EQ(hit->chain_depth, 0);

    EXPECT_EQ(resolver.pump_budgeted(), 2);
    auto damage = frames.of_type("peg_damage");
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0]->action->action_id, 2);
    EXPECT_EQ(damage[0]->action->parent_action_id, 1);
    EXPECT_EQ(damage[0]->action->root_action_id, 1);
    EXPECT_EQ(damage[0]->action->chain_depth, 1);
    // The damage action commits its built-in command with the hit's ball as source ball.
    ASSERT_EQ(record->types, std::vector<std::string>{"damage_peg"});

    // An action that already has an id keeps it; the counter is never reset.
    auto kept = GameplayAction::make("cash_gain");
    kept->action_id = 40;
    resolver.enqueue_root(kept);
    EXPECT_EQ(kept->action_id, 40);
    EXPECT_EQ(resolver.enqueue_root(GameplayAction::make("cash_gain"))->action_id, 3);
}

TEST_F(ActionResolverTest, PumpsOfOnePhysicsFrameShareTheActionBudget) {
    for (int i = 0; i < 600; ++i) {
        resolver.enqueue_root(GameplayAction::make("cash_gain"));
    }
    board.physics_frame = 5;
    EXPECT_EQ(resolver.pump_budgeted(0), 0);
    EXPECT_EQ(resolver.pump_budgeted(500), 500);
    EXPECT_EQ(resolver.pump_budgeted(), 12);
    EXPECT_EQ(resolver.pump_budgeted(), 0);
    board.physics_frame = 6;
    EXPECT_EQ(resolver.pump_budgeted(), 88);
    EXPECT_FALSE(resolver.has_pending_actions());

    // begin_physics_frame with an explicit id restarts the count for that frame only.
    for (int i = 0; i < 5; ++i) {
        resolver.enqueue_root(GameplayAction::make("cash_gain"));
    }
    resolver.max_actions_per_pump = 2;
    board.physics_frame = 7;
    EXPECT_EQ(resolver.pump_budgeted(), 2);
    EXPECT_EQ(resolver.pump_budgeted(), 0);
    resolver.begin_physics_frame(7);
    EXPECT_EQ(resolver.pump_budgeted(), 0);
    board.physics_frame = 8;
    EXPECT_EQ(resolver.pump_budgeted(), 2);
}

TEST_F(ActionResolverTest, DeadlineIsTestedBetweenActionsSoASlowActionStillRuns) {
    bind(
        game::ActionType::CASH_GAIN, game::ActionPhase::BEFORE,
        [](RuleContext&) {
            // Longer than the whole pump deadline.
            eng::Clock::advance_virtual_usec(10000);
        },
        game::ActionRole::ANY, 0, "", "test.slow");
    board.relics_equipped.push_back(std::make_shared<game::RelicItem>());
    for (int i = 0; i < 3; ++i) {
        resolver.enqueue_root(GameplayAction::make("cash_gain"));
    }
    EXPECT_EQ(resolver.pump_budgeted(), 1);
    EXPECT_EQ(resolver.pending_action_count(), 2u);
}

TEST_F(ActionResolverTest, ResolveNowDrainsWhatWasQueuedAndDropsARunawayCascade) {
    resolver.enqueue_root(peg_hit());
    auto frame = resolver.resolve_now(GameplayAction::make("round_start"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->action->status, game::ActionStatus::FINISHED);
    EXPECT_EQ(frames.of_type("peg_hit").size(), 1u);
    EXPECT_EQ(frames.of_type("peg_damage").size(), 1u);
    EXPECT_FALSE(resolver.has_pending_actions());

    // Each action queues two follow-ups: far more than 8192 before the depth limit.
    board.relics_equipped.push_back(std::make_shared<game::RelicItem>());
    bind(game::ActionType::CASH_GAIN, game::ActionPhase::AFTER, [](RuleContext& context) {
        context.enqueue_action(GameplayAction::make("cash_gain"));
        context.enqueue_action(GameplayAction::make("cash_gain"));
    });
    test::ScopedLogCapture log;
    resolver.resolve_now(GameplayAction::make("cash_gain"));
    EXPECT_FALSE(resolver.has_pending_actions());
    EXPECT_EQ(count_lines(log,
                          "ActionResolver: resolve_now action budget exhausted after 8192 follow-ups; "
                          "dropping pending triggers"),
              1);
}

TEST_F(ActionResolverTest, AfterActionsStopAtTheMaximumChainDepth) {
    board.relics_equipped.push_back(std::make_shared<game::RelicItem>());
    bind(game::ActionType::CASH_GAIN, game::ActionPhase::AFTER,
         [](RuleContext& context) { context.enqueue_action(GameplayAction::make("cash_gain")); });
    test::ScopedLogCapture log;
    resolver.resolve_now(GameplayAction::make("cash_gain"));
    const auto chain = frames.of_type("cash_gain");
    ASSERT_EQ(chain.size(), 257u);
    EXPECT_EQ(chain[255]->action->chain_depth, 255);
    EXPECT_EQ(chain[256]->action->chain_depth, 256);
    EXPECT_EQ(count_lines(log, "ActionResolver: max chain depth reached, dropping trigger cash_gain"), 1);
}

TEST_F(ActionResolverTest, CommitListOrderWithPegDamageQueuedFirst) {
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [this](RuleContext& context) {
            context.commit_command(game::RefreshHudCommand::make());
            context.add_frame_keyword_delta(peg_item, "imperishable", 2);
            context.settlement().add_hit_base_score(5.0);
        },
        game::ActionRole::TARGET_PEG);
    std::vector<size_t> pending_at_commit;
    auto spy = std::make_shared<test::ResolverRecordingHandler>("refresh_hud", record);
    spy->on_commit = [&](const game::GameplayCommandRef&) {
        pending_at_commit.push_back(resolver.pending_action_count());
    };
    dispatcher->register_handler(spy);

    resolver.enqueue_root(peg_hit());
    resolver.pump_budgeted(1);
    EXPECT_EQ(record->types, (std::vector<std::string>{"add_imperishable", "refresh_hud", "add_score"}));
    ASSERT_EQ(pending_at_commit.size(), 1u);
    EXPECT_EQ(pending_at_commit[0], 1u) << "the peg-damage child is queued before any command commits";
    auto charges = std::dynamic_pointer_cast<game::AddImperishableCommand>(record->commands[0]);
    ASSERT_NE(charges, nullptr);
    EXPECT_EQ(charges->charges, 2);
    EXPECT_EQ(charges->target_item, peg_item);
    auto score = std::dynamic_pointer_cast<game::AddScoreCommand>(record->commands[2]);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->canvas_position, ball.position) << "a hit scores at its ball";

    // A landing's cash follows its score, capped first, at the bucket's money position.
    resolver.pump_budgeted();
    record->types.clear();
    record->commands.clear();
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::MODIFY,
        [](RuleContext& context) {
            context.settlement().add_bucket_base_score(5.0);
            context.settlement().add(game::ScoreLane::UNCAPPED_CASH_GAIN, 4.0);
            context.settlement().add(game::ScoreLane::CAPPED_CASH_GAIN, 3.0);
        },
        game::ActionRole::SOURCE_BALL);
    resolver.resolve_now(bucket_land());
    EXPECT_EQ(record->types, (std::vector<std::string>{"add_score", "add_cash", "add_cash"}));
    ASSERT_EQ(record->commands.size(), 3u);
    auto landing_score = std::dynamic_pointer_cast<game::AddScoreCommand>(record->commands[0]);
    auto capped = std::dynamic_pointer_cast<game::AddCashCommand>(record->commands[1]);
    auto uncapped = std::dynamic_pointer_cast<game::AddCashCommand>(record->commands[2]);
    ASSERT_TRUE(landing_score && capped && uncapped);
    EXPECT_EQ(landing_score->canvas_position, bucket.get_score_feedback_position());
    EXPECT_TRUE(capped->capped);
    EXPECT_DOUBLE_EQ(capped->amount, 3.0);
    EXPECT_FALSE(uncapped->capped);
    EXPECT_EQ(uncapped->feedback_position, bucket.get_money_feedback_position());
}

TEST_F(ActionResolverTest, PegDamageDependsOnHitValidityAndBallDamageNotOnScore) {
    struct Case {
        const char* label;
        bool valid;
        double damage;
        size_t damage_actions;
    };
    for (const Case& c : {Case{"valid zero-score hit", true, 1.0, 1u}, Case{"invalid hit", false, 1.0, 0u},
                          Case{"ball deals no damage", true, 0.0, 0u}}) {
        frames.frames.clear();
        record->types.clear();
        ball_item->damage = c.damage;
        resolver.enqueue_root(peg_hit(c.valid));
        resolver.pump_budgeted(1);
        EXPECT_TRUE(record->types.empty()) << c.label << ": no score, no cash, no commands";
        EXPECT_EQ(resolver.pending_action_count(), c.damage_actions) << c.label;
        resolver.begin_physics_frame(frames.frames.size() + 100);
        resolver.pump_budgeted();
    }
}

TEST_F(ActionResolverTest, GuardedLandingCommitsWhatWasGatheredAndRunsItsAfterPhase) {
    ball.velocity = {300.0f, 400.0f};
    ball_item->score_value = 10.0;
    ball_item->ensure_stat_block().set_base_value("speed_score_layers", 2.0);
    bool after_ran = false;
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::BEFORE,
        [](RuleContext& context) { context.commit_command(game::RefreshHudCommand::make()); },
        game::ActionRole::SOURCE_BALL);
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::GUARD,
        [](RuleContext& context) { context.guard("escape_pod"); }, game::ActionRole::LANDED_BUCKET);
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::MODIFY,
        [](RuleContext& context) { context.settlement().add_bucket_base_score(50.0); },
        game::ActionRole::SOURCE_BALL);
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::AFTER, [&](RuleContext&) { after_ran = true; },
        game::ActionRole::SOURCE_BALL);

    auto frame = resolver.resolve_now(bucket_land());
    EXPECT_EQ(frame->action->status, game::ActionStatus::GUARDED);
    EXPECT_EQ(frame->result->guard_reason, "escape_pod");
    EXPECT_FALSE(frame->result->cancelled);
    EXPECT_EQ(frame->result->score, 0.0);
    EXPECT_TRUE(after_ran);
    EXPECT_EQ(record->types, std::vector<std::string>{"refresh_hud"}) << "no settlement and no speed score";
}

TEST_F(ActionResolverTest, LifecycleCommandsBecomeChildActionsThatRulesCanGuard) {
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [this](RuleContext& context) {
            context.commit_command(
                game::DestroyPegCommand::make(&peg, game::DestroyKind::ROUND, context.source_for_owner()));
        },
        game::ActionRole::TARGET_PEG);
    bool guard_destroy = true;
    bind(
        game::ActionType::PEG_DESTROY, game::ActionPhase::GUARD,
        [&](RuleContext& context) {
            if (guard_destroy) {
                context.guard("shielded");
            }
        },
        game::ActionRole::TARGET_PEG);
    ball_item->damage = 0.0;

    resolver.resolve_now(peg_hit());
    auto destroys = frames.of_type("peg_destroy");
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0]->action->status, game::ActionStatus::GUARDED);
    EXPECT_EQ(destroys[0]->action->get_payload("kind").as_string(), "round");
    EXPECT_EQ(destroys[0]->action->get_payload("peg").actor<game::PegActor>(), &peg);
    EXPECT_EQ(destroys[0]->action->parent_action_id, frames.of_type("peg_hit")[0]->action->action_id);
    EXPECT_TRUE(record->types.empty()) << "a guarded destroy never reaches its handler";

    guard_destroy = false;
    resolver.resolve_now(peg_hit());
    EXPECT_EQ(record->types, std::vector<std::string>{"destroy_peg"})
        << "made while resolving its child: dispatched";
}

/// A score and a cash command under a lifecycle type's name: their classes commit directly, but a
/// class derived from one names a type of its own.
class DestroyingScoreCommand : public game::AddScoreCommand {
public:
    std::string type_name() const override { return "destroy_peg"; }
};
class SpawningCashCommand : public game::AddCashCommand {
public:
    std::string type_name() const override { return "spawn_ball"; }
};

TEST_F(ActionResolverTest, ACommandDerivedFromADirectOneBecomesTheChildItsTypeNames) {
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [](RuleContext& context) {
            context.commit_command(game::AddCashCommand::make(3.0));
            context.commit_command(std::make_shared<DestroyingScoreCommand>());
            context.commit_command(std::make_shared<SpawningCashCommand>());
        },
        game::ActionRole::TARGET_PEG);
    ball_item->damage = 0.0;

    resolver.resolve_now(peg_hit());
    const auto hits = frames.of_type("peg_hit");
    ASSERT_EQ(hits.size(), 1u);
    const auto destroys = frames.of_type("peg_destroy");
    const auto spawns = frames.of_type("spawn_ball");
    ASSERT_EQ(destroys.size(), 1u);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(destroys[0]->action->parent_action_id, hits[0]->action->action_id);
    EXPECT_EQ(destroys[0]->action->get_payload("command").object<game::GameplayCommand>(),
              hits[0]->commands[1]);
    EXPECT_EQ(spawns[0]->action->get_payload("command").object<game::GameplayCommand>(),
              hits[0]->commands[2]);
    EXPECT_EQ(record->types.front(), "add_cash") << "the plain cash command commits with its hit";
}

TEST_F(ActionResolverTest, DecisionReplacedLeavesItsReplacementQueued) {
    board.peg_container = {&peg};
    bind(
        game::ActionType::PEG_DESTROY_REQUEST, game::ActionPhase::REPLACE,
        [](RuleContext& context) {
            if (!context.get_payload(game::PayloadKey::unchecked("redirected")).as_bool()) {
                context.replace_with({GameplayAction::make(
                    "peg_destroy_request", {{game::PayloadKey::unchecked("redirected"), true}})});
            }
        },
        game::ActionRole::TARGET_PEG);
    bind(
        game::ActionType::PEG_DESTROY_REQUEST, game::ActionPhase::BEFORE,
        [](RuleContext& context) { context.commit_command(game::RefreshHudCommand::make()); },
        game::ActionRole::TARGET_PEG);
    auto frame = resolver.resolve_decision_now(
        GameplayAction::make("peg_destroy_request", {{"peg", game::ActionValue(&peg)}}));
    EXPECT_TRUE(frame->result->replaced);
    EXPECT_EQ(frame->action->status, game::ActionStatus::REPLACED);
    EXPECT_EQ(resolver.pending_action_count(), 1u);
    EXPECT_TRUE(record->types.empty()) << "commands gathered before a replacement are not committed";
}

TEST_F(ActionResolverTest, FactReactionsRunByPriorityAcrossParticipantsAndOnceKeysRunOnce) {
    auto first = std::make_shared<game::RelicItem>();
    auto second = std::make_shared<game::RelicItem>();
    board.relics_equipped = {first, second};
    std::vector<std::string> order;
    registry->register_fact(
        game::RuleBinding::make_fact("late", "probe",
                                     RuleContext::handler([&](RuleContext&) { order.push_back("late"); }),
                                     game::ActionRole::EQUIPPED_RELIC, 0)
            ->with_owner(first.get()));
    registry->register_fact(
        game::RuleBinding::make_fact("early", "probe",
                                     RuleContext::handler([&](RuleContext&) { order.push_back("early"); }),
                                     game::ActionRole::EQUIPPED_RELIC, -100)
            ->with_owner(second.get()));
    bind(
        game::ActionType::CASH_GAIN, game::ActionPhase::BEFORE,
        [](RuleContext& context) {
            context.emit_fact({{"type", "probe"}});
        },
        game::ActionRole::EQUIPPED_RELIC, 0, "", "emitter");
    registry->register_binding(
        game::RuleBinding::make("once_a", game::ActionType::CASH_GAIN, game::ActionPhase::MODIFY,
                                RuleContext::handler([&](RuleContext&) { order.push_back("once"); }),
                                game::ActionRole::ANY, 0, "shared"));
    registry->register_binding(
        game::RuleBinding::make("once_b", game::ActionType::CASH_GAIN, game::ActionPhase::MODIFY,
                                RuleContext::handler([&](RuleContext&) { order.push_back("twice"); }),
                                game::ActionRole::ANY, 0, "shared"));

    resolver.resolve_now(GameplayAction::make("cash_gain"));
    // The emitter runs for both relics (no owner), so the fact comes twice.
    const std::vector<std::string> expected = {"early", "late", "early", "late", "once"};
    EXPECT_EQ(order, expected);
}

TEST_F(ActionResolverTest, EffectBudgetDropsARunawayCascadeWithOneWarning) {
    board.relics_equipped.push_back(std::make_shared<game::RelicItem>());
    int applied = 0;
    bind(game::ActionType::CASH_GAIN, game::ActionPhase::BEFORE,
         [&](RuleContext& context) { context.push_effect(std::make_shared<EchoEffect>(&applied)); });
    test::ScopedLogCapture log;
    auto frame = resolver.resolve_now(GameplayAction::make("cash_gain"));
    EXPECT_EQ(applied, 512);
    EXPECT_EQ(
        count_lines(log, "ActionResolver: effect budget exhausted for cash_gain; dropping pending effects"),
        1);
    EXPECT_TRUE(frame->effects.empty());
}

TEST_F(ActionResolverTest, LandingCommitsItsSpeedScoreWithTheLandingsBallItem) {
    // The attribution itself is SpeedScoreSettlement's; here the resolver must hand it the ball
    // item the landing settles for and commit what comes back.
    ball.velocity = {300.0f, 400.0f};
    ball_item->score_value = 10.0;
    ball_item->ensure_stat_block().set_base_value("score", 10.0);
    auto settled = std::dynamic_pointer_cast<game::BallItem>(ball_item->clone_item());
    settled->ensure_stat_block().set_base_value("speed_score_layers", 2.0);
    auto landing = bucket_land();
    landing->payload.set("settlement_ball_item", game::ActionValue(settled));

    resolver.resolve_now(landing);
    ASSERT_FALSE(record->commands.empty());
    auto score = std::dynamic_pointer_cast<game::AddScoreCommand>(record->commands.back());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->feedback_style, "speed_score");
    EXPECT_DOUBLE_EQ(score->amount, 40.0);
    ASSERT_EQ(score->score_attribution_entries.size(), 1u);
    EXPECT_EQ(score->score_attribution_entries[0].get("target_item_id").as_string(), settled->id());
}

TEST_F(ActionResolverTest, LandingWithBucketScoringOffTakesTheShortPath) {
    ball_item->bucket_score_enabled = false;
    ball.velocity = {0.0f, 500.0f};
    ball_item->score_value = 10.0;
    ball_item->ensure_stat_block().set_base_value("speed_score_layers", 1.0);
    std::vector<std::string> ran;
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::BEFORE,
        [&](RuleContext&) { ran.push_back("before"); }, game::ActionRole::SOURCE_BALL);
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::MODIFY,
        [&](RuleContext&) { ran.push_back("other"); }, game::ActionRole::SOURCE_BALL, 0, "", "other_modify");
    bind(
        game::ActionType::BUCKET_LAND, game::ActionPhase::MODIFY,
        [&](RuleContext& context) {
            ran.push_back("refire");
            context.commit_command(game::RefreshHudCommand::make());
        },
        game::ActionRole::SOURCE_BALL, 0, "", "pending_regeneration_refire");

    auto frame = resolver.resolve_now(bucket_land());
    EXPECT_EQ(ran, std::vector<std::string>{"refire"});
    EXPECT_EQ(frame->action->status, game::ActionStatus::FINISHED);
    EXPECT_EQ(record->types, (std::vector<std::string>{"refresh_hud", "add_score"}));
}

TEST_F(ActionResolverTest, NestedResolutionJoinsTheChainAndRestoresTheOuterFrame) {
    board.relics_equipped.push_back(std::make_shared<game::RelicItem>());
    ActionFrameRef outer_seen;
    ActionFrameRef nested_frame;
    auto nesting = std::make_shared<test::ResolverRecordingHandler>("refresh_hud", record);
    nesting->on_commit = [&](const game::GameplayCommandRef&) {
        outer_seen = resolver.current_frame();
        nested_frame = resolver.resolve_decision_now(GameplayAction::make("item_upgraded"));
        EXPECT_EQ(resolver.current_frame(), outer_seen);
    };
    dispatcher->register_handler(nesting);
    bind(
        game::ActionType::ROUND_START, game::ActionPhase::BEFORE,
        [](RuleContext& context) { context.commit_command(game::RefreshHudCommand::make()); },
        game::ActionRole::EQUIPPED_RELIC);
    // Inside the nested resolution its own frame is the current one.
    const game::ActionFrame* nested_seen = nullptr;
    const game::ActionFrame* nested_context = nullptr;
    bind(
        game::ActionType::ITEM_UPGRADED, game::ActionPhase::BEFORE,
        [&](RuleContext& context) {
            nested_seen = resolver.current_frame().get();
            nested_context = context.frame.get();
        },
        game::ActionRole::EQUIPPED_RELIC);

    resolver.enqueue_root(GameplayAction::make("cash_gain"));
    auto frame = resolver.resolve_now(GameplayAction::make("round_start"));
    EXPECT_EQ(outer_seen, frame);
    ASSERT_NE(nested_frame, nullptr);
    EXPECT_EQ(nested_seen, nested_frame.get());
    EXPECT_EQ(nested_context, nested_frame.get());
    EXPECT_EQ(nested_frame->action->parent_action_id, 0);
    EXPECT_EQ(nested_frame->action->root_action_id, frame->action->root_action_id);
    EXPECT_EQ(nested_frame->action->chain_depth, frame->action->chain_depth + 1);
    EXPECT_EQ(resolver.current_frame(), nullptr);
    EXPECT_FALSE(resolver.has_pending_actions());
}

/// What a binding of a peg hit reads of its context.
struct PhaseRead {
    bool valid = false;
    const game::PegItem* peg = nullptr;
    const game::BallItem* ball = nullptr;
    std::string owner;
    int64_t runs = 0;
    bool operator==(const PhaseRead&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PhaseRead& read) {
    return out << (read.valid ? "valid" : "missed") << " hit, peg " << read.peg << ", ball " << read.ball
               << ", owner '" << read.owner << "', run " << read.runs;
}

// The outermost phases share one context the resolver keeps: each reads its own action's hit,
// peg and ball (even an action made where the last one was), and a phase nested in a binding
// runs with a context of its own, so the outer binding reads on from its own as it left it.
TEST_F(ActionResolverTest, EachPhaseReadsItsOwnActionAndANestedOneLeavesTheOuterContextAsItWas) {
    // Nothing keeps a resolved hit: the next one is free to be made where it was.
    resolver.set_frame_observer(nullptr);
    test::ResolverFakePeg other;
    other.item = std::make_shared<game::PegItem>();
    other.item->catalog_id = "peg.other";
    std::vector<PhaseRead> reads;
    std::function<void()> inside;
    const auto read = [&](RuleContext& context) {
        return PhaseRead{context.valid_hit() != nullptr, context.target_peg_item_ptr(),
                         context.source_ball_item().get(), context.owner ? context.owner->role : "",
                         context.bump_owner_state("runs")};
    };
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [&](RuleContext& context) {
            reads.push_back(read(context));
            if (inside) {
                std::exchange(inside, nullptr)();
                reads.push_back(read(context));
            }
        },
        game::ActionRole::TARGET_PEG);
    const auto hit = [&](GameplayActionRef action) {
        reads.clear();
        resolver.resolve_now(std::move(action));
        return reads;
    };
    const PhaseRead on_peg{true, peg_item.get(), ball_item.get(), "target_peg", 1};
    const PhaseRead missed_other{false, other.item.get(), ball_item.get(), "target_peg", 1};

    EXPECT_EQ(hit(peg_hit()), std::vector<PhaseRead>{on_peg});
    EXPECT_EQ(hit(peg_hit_on(other, false)), std::vector<PhaseRead>{missed_other});
    inside = [&] { resolver.resolve_decision_now(peg_hit_on(other, false)); };
    PhaseRead on_peg_again = on_peg;
    on_peg_again.runs = 2;
    EXPECT_EQ(hit(peg_hit()), (std::vector<PhaseRead>{on_peg, missed_other, on_peg_again}));
    EXPECT_EQ(hit(peg_hit_on(other, false)), std::vector<PhaseRead>{missed_other});
    EXPECT_EQ(hit(peg_hit()), std::vector<PhaseRead>{on_peg});
}

/// Records the timings it asks for.
class TimingLog : public game::ActionFrameObserver {
public:
    std::vector<std::string> steps;
    std::vector<std::string> bindings;
    std::vector<std::string> actions;
    bool wants_action_duration() const override { return true; }
    bool wants_step_durations() const override { return true; }
    bool wants_binding_durations() const override { return true; }
    void record_action_duration(const std::string& type, int64_t) override { actions.push_back(type); }
    void record_action_step_duration(const std::string&, const std::string& step, int64_t) override {
        steps.push_back(step);
    }
    void record_rule_binding_duration(const std::string&, const std::string& phase,
                                      const std::string& rule_id, const std::string& owner,
                                      int64_t) override {
        bindings.push_back(phase + ":" + rule_id + ":" + owner);
    }
};

TEST_F(ActionResolverTest, ObserverTimingsAndShotBudgetCounts) {
    TimingLog timings;
    resolver.set_frame_observer(&timings);
    board.relics_equipped.push_back(std::make_shared<game::RelicItem>());
    bind(
        game::ActionType::CASH_GAIN, game::ActionPhase::MODIFY,
        [](RuleContext& context) {
            context.commit_command(game::RefreshHudCommand::make());
            context.emit_fact({{"type", "probe"}});
        },
        game::ActionRole::ANY, 0, "", "system_rule");
    registry->register_fact(
        game::RuleBinding::make_fact("reaction", "probe", RuleContext::handler([](RuleContext&) {})));
    resolver.resolve_now(GameplayAction::make("cash_gain"));
    const std::vector<std::string> expected = {"participants", "bind_settlement", "before",
                                               "replace",      "guard",           "modify",
                                               "settlement",   "commit",          "after"};
    EXPECT_EQ(timings.steps, expected);
    EXPECT_EQ(timings.actions, std::vector<std::string>{"cash_gain"});
    EXPECT_EQ(timings.bindings,
              (std::vector<std::string>{"modify:system_rule:system", "fact:reaction:system"}));
    EXPECT_EQ(board.actions_processed, 1);
    EXPECT_EQ(board.commands_committed, 1);

    // Installed without timings, the same observer only receives frames.
    resolver.set_frame_observer(&timings, false);
    timings.steps.clear();
    resolver.resolve_now(GameplayAction::make("cash_gain"));
    EXPECT_TRUE(timings.steps.empty());
}

TEST_F(ActionResolverTest, WithoutDispatcherCommandsAreSkippedWithAWarning) {
    resolver.setup(&board, registry, nullptr);
    board.relics_equipped.push_back(std::make_shared<game::RelicItem>());
    bind(game::ActionType::CASH_GAIN, game::ActionPhase::BEFORE,
         [](RuleContext& context) { context.commit_command(game::RefreshHudCommand::make()); });
    test::ScopedLogCapture log;
    auto frame = resolver.resolve_now(GameplayAction::make("cash_gain"));
    EXPECT_EQ(frame->action->status, game::ActionStatus::FINISHED);
    EXPECT_TRUE(log.contains("ActionResolver: no CommandDispatcher for refresh_hud"));
}

// ---- Frames taken up again ----

/// Looks at each finished frame without keeping it, so the resolver may reuse it; `keep_parts`
/// keeps the settlement, the result and the first score entry instead, as a breakdown tracker
/// would.
class FrameGlance : public game::ActionFrameObserver {
public:
    struct Seen {
        const game::ActionFrame* frame;
        std::string type;
        double score;
        size_t entries;
        size_t commands;
    };
    bool keep_parts = false;
    std::vector<Seen> seen;
    std::vector<std::shared_ptr<game::ScoreSettlement>> settlements;
    std::vector<game::ActionResultRef> results;
    std::vector<game::ScoreModifierEntryRef> first_entries;

    void record_action_frame(const ActionFrameRef& frame) override {
        seen.push_back({frame.get(), frame->action->action_type, frame->result->score,
                        frame->settlement->trace->entries.size(), frame->commands.size()});
        if (keep_parts) {
            settlements.push_back(frame->settlement);
            results.push_back(frame->result);
            if (!frame->settlement->trace->entries.empty()) {
                first_entries.push_back(frame->settlement->trace->entries.front());
            }
        }
    }
};

// The board's pegs and buckets take part in every hit as the board stands when it is resolved:
// in board order, the hit peg and empty slots left out, a changed item or a new peg seen at once,
// while an earlier action's participants stay as they were listed.
TEST_F(ActionResolverTest, BoardParticipantsFollowTheBoardFromHitToHit) {
    auto make_peg = [](const std::string& catalog_id) {
        auto item = std::make_shared<game::PegItem>();
        item->catalog_id = catalog_id;
        return item;
    };
    test::ResolverFakePeg left;
    left.item = make_peg("peg.left");
    test::ResolverFakePeg right;
    right.item = make_peg("peg.right");
    test::ResolverFakePeg hole;
    hole.item = make_peg("peg.hole");
    hole.item->board_slot_empty = true;
    board.peg_container = {&left, &peg, &hole, &right};
    board.bucket_container = {&bucket};

    std::vector<std::string> seen;
    auto record_owner = [&seen](RuleContext& context) {
        const game::ActionTargetRef& owner = context.owner;
        const bool linked = owner->peg ? owner->peg.get() != nullptr : owner->bucket.get() != nullptr;
        seen.push_back(owner->role + ":" + owner->item->catalog_id + (linked ? "" : ":unlinked"));
    };
    bind(game::ActionType::PEG_HIT, game::ActionPhase::MODIFY, record_owner, game::ActionRole::BOARD_PEG);
    bind(game::ActionType::PEG_HIT, game::ActionPhase::MODIFY, record_owner, game::ActionRole::FIELD_BUCKET);

    auto hit = [&] {
        seen.clear();
        resolver.resolve_now(peg_hit());
        return seen;
    };
    const std::vector<std::string> first = hit();
    EXPECT_EQ(first, (std::vector<std::string>{"board_peg:peg.left", "board_peg:peg.right",
                                               "field_bucket:bucket.ten"}));
    const ActionFrameRef first_frame = frames.of_type("peg_hit").front();
    EXPECT_EQ(hit(), first) << "the same board lists the same participants";

    left.item = make_peg("peg.changed");
    test::ResolverFakePeg newcomer;
    newcomer.item = make_peg("peg.new");
    board.peg_container = {&left, &newcomer, &peg};
    EXPECT_EQ(hit(), (std::vector<std::string>{"board_peg:peg.changed", "board_peg:peg.new",
                                               "field_bucket:bucket.ten"}));

    // The first hit's own list is untouched by the board's changes since.
    std::vector<std::string> kept;
    for (const game::ActionTargetRef& participant : first_frame->targets) {
        if (participant->role == game::ActionRole::BOARD_PEG) {
            kept.push_back(participant->item->catalog_id);
        }
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"peg.left", "peg.right"}));
}

// A rule may add to the registry, or have it swapped for another, while a phase runs: every
// participant after it is served by what the resolver holds at its turn, and the participant
// whose binding made the change goes on with the bindings it had, even when a nested resolution
// has since asked the registry for that very list again.
TEST_F(ActionResolverTest, ARegistryChangedMidPhaseServesTheParticipantsAfterIt) {
    std::vector<test::ResolverFakePeg> pegs(3);
    place_board_pegs(pegs);
    std::vector<std::string> seen;
    auto owned = [&](const std::string& id, size_t owner, std::function<void(RuleContext&)> extra = {}) {
        return game::RuleBinding::make(id, game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                       RuleContext::handler([&seen, id, extra](RuleContext& context) {
                                           seen.push_back(id);
                                           if (extra) {
                                               extra(context);
                                           }
                                       }),
                                       game::ActionRole::BOARD_PEG)
            ->with_owner(pegs[owner].item.get());
    };
    enum class Change { ADD, SWAP, ADD_THEN_NEST };
    struct Case {
        Change change;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{Change::ADD, {"first", "first_after", "added"}},
          Case{Change::SWAP, {"first", "first_after", "swapped"}},
          Case{Change::ADD_THEN_NEST, {"first", "first", "first_after", "added", "first_after", "added"}}}) {
        seen.clear();
        registry = std::make_shared<game::RuleRegistry>();
        resolver.registry = registry;
        bool nested = false;
        registry->register_binding(owned("first", 0, [&, change = c.change](RuleContext&) {
            if (nested) {
                return;
            }
            nested = true;
            registry->register_binding(owned("added", 2));
            if (change == Change::SWAP) {
                auto next = std::make_shared<game::RuleRegistry>();
                next->register_binding(owned("swapped", 2));
                resolver.registry = next;
                registry.reset();
            } else if (change == Change::ADD_THEN_NEST) {
                resolver.resolve_now(peg_hit());
            }
        }));
        auto after = owned("first_after", 0);
        after->priority = 1;
        registry->register_binding(after);
        resolver.resolve_now(peg_hit());
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.change);
    }
}

// Hit after hit, the board's pegs that some binding serves are visited from a kept answer: a peg
// left out of the earlier lists (it was the one hit) is asked about the first time it is listed,
// and a binding added by a rule of a peg visited so is seen by the pegs after it in that very hit.
TEST_F(ActionResolverTest, TheKeptBoardWalkAsksANewlyListedPegAndFollowsAChangeMidWalk) {
    std::vector<test::ResolverFakePeg> pegs(4);
    place_board_pegs(pegs);
    std::vector<std::string> seen;
    bool add_on_next_run = false;
    auto owned = [&](const std::string& id, size_t owner) {
        return game::RuleBinding::make(
                   id, game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                   RuleContext::handler([&, id](RuleContext&) {
                       seen.push_back(id);
                       if (id == "on_1" && add_on_next_run) {
                           add_on_next_run = false;
                           registry->register_binding(
                               game::RuleBinding::make(
                                   "added_on_3", game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                   RuleContext::handler([&](RuleContext&) { seen.push_back("added_on_3"); }),
                                   game::ActionRole::BOARD_PEG)
                                   ->with_owner(pegs[3].item.get()));
                       }
                   }),
                   game::ActionRole::BOARD_PEG)
            ->with_owner(pegs[owner].item.get());
    };
    registry->register_binding(owned("on_1", 1));
    registry->register_binding(owned("on_2", 2));
    auto hit_on = [&](size_t index) {
        seen.clear();
        resolver.resolve_now(peg_hit_on(pegs[index]));
        return seen;
    };
    EXPECT_EQ(hit_on(1), (std::vector<std::string>{"on_2"}));
    EXPECT_EQ(hit_on(2), (std::vector<std::string>{"on_1"})) << "the peg hit before is listed now";
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "on_2"}));
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "on_2"}));
    add_on_next_run = true;
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "on_2", "added_on_3"}));
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "on_2", "added_on_3"}));
    // A new item on a served peg's place is a new record: its old item's binding no longer runs.
    pegs[2].item = std::make_shared<game::PegItem>();
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "added_on_3"}));
}

// A hit resolved inside a board peg's binding walks the same kept answers: the outer walk goes on
// after it with the pegs it has not visited, once each, whether the inner one kept the answers as
// they were or made them anew for a peg given another item.
TEST_F(ActionResolverTest, TheKeptBoardWalkGoesOnAfterAHitResolvedInsideIt) {
    std::vector<test::ResolverFakePeg> pegs(4);
    place_board_pegs(pegs);
    std::vector<std::string> seen;
    std::function<void()> inside_on_1;
    auto hit_of = [&](size_t index) { return peg_hit_on(pegs[index]); };
    auto owned = [&](const std::string& id, size_t owner) {
        return game::RuleBinding::make(id, game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                       RuleContext::handler([&, id](RuleContext&) {
                                           seen.push_back(id);
                                           if (id == "on_1" && inside_on_1) {
                                               std::exchange(inside_on_1, nullptr)();
                                           }
                                       }),
                                       game::ActionRole::BOARD_PEG)
            ->with_owner(pegs[owner].item.get());
    };
    registry->register_binding(owned("on_1", 1));
    registry->register_binding(owned("on_2", 2));
    auto hit_on = [&](size_t index) {
        seen.clear();
        resolver.resolve_now(hit_of(index));
        return seen;
    };
    // Every place asked about first, so that the walk visits the served pegs alone.
    EXPECT_EQ(hit_on(1), (std::vector<std::string>{"on_2"}));
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "on_2"}));

    inside_on_1 = [&] { resolver.resolve_decision_now(hit_of(3)); };
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "on_1", "on_2", "on_2"}));

    // The inner hit lists peg 2 with its new item, which its binding does not serve; the outer
    // list still holds the record of the old one.
    inside_on_1 = [&] {
        pegs[2].item = std::make_shared<game::PegItem>();
        resolver.resolve_decision_now(hit_of(3));
    };
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1", "on_1", "on_2"}));
    EXPECT_EQ(hit_on(0), (std::vector<std::string>{"on_1"}));
}

// Once a hit has walked the board, the next ones go straight through what it visited. A rule of a
// participant before the board's pegs (the ball, in list order) that adds a binding, swaps the
// registry or raises a hit of its own, is followed by the pegs after it in that very hit, and the
// hit after that walks the board as it now stands.
TEST_F(ActionResolverTest, AKeptWalkFollowsWhatARunBeforeTheBoardChanged) {
    std::vector<test::ResolverFakePeg> pegs(3);
    place_board_pegs(pegs);
    std::vector<std::string> seen;
    auto owned = [&](const std::string& id, size_t owner) {
        return game::RuleBinding::make(
                   id, game::ActionType::PEG_HIT, game::ActionPhase::BEFORE,
                   RuleContext::handler([&seen, id](RuleContext&) { seen.push_back(id); }),
                   game::ActionRole::BOARD_PEG)
            ->with_owner(pegs[owner].item.get());
    };
    auto hit_on = [&](size_t index) { return peg_hit_on(pegs[index]); };
    enum class Change { ADD, SWAP, NEST };
    struct Case {
        Change change;
        std::vector<std::string> changed_hit;
        std::vector<std::string> next_hit;
    };
    for (const Case& c : {Case{Change::ADD, {"ball", "on_1", "added_on_2"}, {"ball", "on_1", "added_on_2"}},
                          Case{Change::SWAP, {"ball", "swapped_on_2"}, {"swapped_on_2"}},
                          Case{Change::NEST, {"ball", "ball", "on_1", "on_1"}, {"ball", "on_1"}}}) {
        SCOPED_TRACE(static_cast<int>(c.change));
        registry = std::make_shared<game::RuleRegistry>();
        resolver.registry = registry;
        bool change_now = false;
        registry->register_binding(owned("on_1", 1));
        registry->register_binding(
            game::RuleBinding::make("ball", game::ActionType::PEG_HIT, game::ActionPhase::BEFORE,
                                    RuleContext::handler([&, change = c.change](RuleContext&) {
                                        seen.push_back("ball");
                                        if (!std::exchange(change_now, false)) {
                                            return;
                                        }
                                        if (change == Change::ADD) {
                                            registry->register_binding(owned("added_on_2", 2));
                                        } else if (change == Change::SWAP) {
                                            auto next = std::make_shared<game::RuleRegistry>();
                                            next->register_binding(owned("swapped_on_2", 2));
                                            resolver.registry = next;
                                            registry.reset();
                                        } else {
                                            resolver.resolve_decision_now(hit_on(2));
                                        }
                                    }),
                                    game::ActionRole::SOURCE_BALL));
        const auto hit = [&] {
            seen.clear();
            resolver.resolve_now(hit_on(0));
            return seen;
        };
        // The first hit asks about every peg, the second goes through what it kept.
        EXPECT_EQ(hit(), (std::vector<std::string>{"ball", "on_1"}));
        EXPECT_EQ(hit(), (std::vector<std::string>{"ball", "on_1"}));
        change_now = true;
        EXPECT_EQ(hit(), c.changed_hit);
        EXPECT_EQ(hit(), c.next_hit);
    }
}

// An item given to a board peg between hits may own bindings the registry has held all along: the
// next hit lists the peg as a new record, and its bindings run from then on, until it is gone.
TEST_F(ActionResolverTest, AKeptWalkServesAnItemPutOnTheBoardBetweenHits) {
    std::vector<test::ResolverFakePeg> pegs(3);
    place_board_pegs(pegs);
    const auto spare = std::make_shared<game::PegItem>();
    std::vector<std::string> seen;
    auto owned = [&](const std::string& id, const game::ItemRef& owner) {
        registry->register_binding(
            game::RuleBinding::make(id, game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                    RuleContext::handler([&seen, id](RuleContext&) { seen.push_back(id); }),
                                    game::ActionRole::BOARD_PEG)
                ->with_owner(owner.get()));
    };
    owned("on_1", pegs[1].item);
    owned("spare", spare);
    auto hit = [&] {
        seen.clear();
        resolver.resolve_now(peg_hit_on(pegs[0]));
        return seen;
    };
    EXPECT_EQ(hit(), (std::vector<std::string>{"on_1"}));
    EXPECT_EQ(hit(), (std::vector<std::string>{"on_1"}));
    pegs[2].item = spare;
    EXPECT_EQ(hit(), (std::vector<std::string>{"on_1", "spare"}));
    EXPECT_EQ(hit(), (std::vector<std::string>{"on_1", "spare"}));
    pegs[2].item = std::make_shared<game::PegItem>();
    EXPECT_EQ(hit(), (std::vector<std::string>{"on_1"}));
}

// A frame taken up again keeps the plan of its last collected list for the next action of that
// plan; an action raised with participants of its own is served by their roles, not by that plan.
TEST_F(ActionResolverTest, ARaisedListOnAReusedFrameIsServedByItsOwnRoles) {
    int source_balls = 0;
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY, [&](RuleContext&) { ++source_balls; },
        game::ActionRole::SOURCE_BALL);
    // Looks at each finished hit without keeping its frame, so the resolver may reuse it.
    struct Glance : game::ActionFrameObserver {
        std::vector<std::pair<const game::ActionFrame*, size_t>> hits;
        void record_action_frame(const ActionFrameRef& frame) override {
            if (frame->action->action_type == "peg_hit") {
                hits.emplace_back(frame.get(), frame->targets.size());
            }
        }
    } glance;
    resolver.set_frame_observer(&glance);
    resolver.enqueue_root(peg_hit());
    resolver.pump_budgeted();
    ASSERT_EQ(glance.hits.size(), 1u);
    EXPECT_EQ(source_balls, 1);
    const size_t collected = glance.hits.front().second;
    ASSERT_GT(collected, 1u);

    // As many participants as the collected list, every one a source ball.
    auto raised = peg_hit();
    for (size_t i = 0; i < collected; ++i) {
        raised->targets.push_back(game::ActionTarget::from_item("source_ball", ball_item));
    }
    source_balls = 0;
    resolver.enqueue_root(raised);
    resolver.pump_budgeted();
    ASSERT_EQ(glance.hits.size(), 2u);
    EXPECT_EQ(glance.hits.back().first, glance.hits.front().first) << "the released frame is taken up again";
    EXPECT_EQ(source_balls, static_cast<int>(collected));
}

TEST_F(ActionResolverTest, AFrameNobodyKeptServesTheNextActionAsANewOneWould) {
    // The chain-scope key would block the bonus of every later hit if a reused frame kept it.
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [this](RuleContext& context) {
            context.settlement().add_hit_base_score(5.0, peg_item);
            if (!context.consume_once("bonus", RuleContext::SCOPE_CHAIN)) {
                context.settlement().add_hit_base_score(10.0);
            }
        },
        game::ActionRole::TARGET_PEG);
    FrameGlance glance;
    resolver.set_frame_observer(&glance);
    for (int i = 0; i < 3; ++i) {
        resolver.enqueue_root(peg_hit());
    }
    resolver.pump_budgeted();

    std::vector<const game::ActionFrame*> distinct;
    int hits = 0;
    for (const FrameGlance::Seen& seen : glance.seen) {
        if (std::find(distinct.begin(), distinct.end(), seen.frame) == distinct.end()) {
            distinct.push_back(seen.frame);
        }
        if (seen.type == "peg_hit") {
            ++hits;
            EXPECT_DOUBLE_EQ(seen.score, 15.0);
            EXPECT_EQ(seen.entries, 2u);
            EXPECT_EQ(seen.commands, 1u);  // add_score only: nothing left from the action before
        } else {
            EXPECT_EQ(seen.type, "peg_damage");
            EXPECT_EQ(seen.entries, 0u);
            EXPECT_DOUBLE_EQ(seen.score, 0.0);
        }
    }
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(glance.seen.size(), 6u);
    EXPECT_EQ(distinct.size(), 1u) << "queued actions reuse the one released frame";
    // The damage children queue behind the three hits.
    EXPECT_EQ(record->types, (std::vector<std::string>{"add_score", "add_score", "add_score", "damage_peg",
                                                       "damage_peg", "damage_peg"}));
}

// A queued action whose record names an item that is gone by then finds it again in the catalogue
// of the runtime the resolver serves when it resolves: after a change of runtime, the new one's,
// and none while the runtime has no catalogue.
TEST_F(ActionResolverTest, ARecordedItemGoneMeanwhileIsFoundInTheCatalogueOfTheRuntimeOfTheMoment) {
    std::string id;
    std::shared_ptr<game::EventRecord> ball_record;
    {
        auto gone = std::make_shared<game::BallItem>();
        id = gone->id();
        ball_record = game::EventRecord::make("ball_dropped", nullptr, {{"settlement_ball_item", gone}});
    }
    const auto owned_under = [&id](test::ResolverFakeBoard& runtime) {
        auto owned = std::make_shared<game::BallItem>();
        owned->item_instance_id = id;
        runtime.run.item_pool.push_back(owned);
        return owned;
    };
    const auto found_on_resolving = [&]() -> game::ItemRef {
        auto dropped =
            GameplayAction::make("ball_dropped", {{"event_record", game::ActionValue(ball_record)}});
        resolver.enqueue_root(dropped);
        resolver.pump_budgeted();
        return dropped->payload.get("settlement_ball_item").item();
    };
    const auto first = owned_under(board);
    EXPECT_EQ(found_on_resolving(), first);
    EXPECT_EQ(found_on_resolving(), first) << "asked again, the same catalogue answers";

    test::ResolverFakeBoard other;
    const auto second = owned_under(other);
    resolver.setup(&other, registry, dispatcher);
    EXPECT_EQ(found_on_resolving(), second);
    other.has_catalog = false;
    EXPECT_EQ(found_on_resolving(), nullptr);
    other.has_catalog = true;
    EXPECT_EQ(found_on_resolving(), second);

    // The runtime may be handed over without a new setup too.
    resolver.board = &board;
    EXPECT_EQ(found_on_resolving(), first);
    resolver.setup(&board, registry, dispatcher);
}

// A frame taken up again after an action that filled every list, then after one that wrote a
// single command, holds only what the action it serves wrote: no command, fact, trace entry,
// once key, score or result figure of an earlier one. No observer keeps a frame here.
TEST_F(ActionResolverTest, AFrameReusedAfterABusyHitThenAQuietOneShowsOnlyItsOwnAction) {
    resolver.set_frame_observer(nullptr);
    ball_item->damage = 0.0;  // no damage child between the hits
    struct Seen {
        const game::ActionFrame* frame = nullptr;
        size_t commands = 0;
        size_t facts = 0;
        size_t trace = 0;
        bool once_key_free = false;
        double score = 0.0;
    };
    std::vector<Seen> seen;
    int hit = 0;
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [&](RuleContext& context) {
            ++hit;
            if (hit == 1) {
                context.settlement().add_hit_base_score(40.0, peg_item);
                for (int i = 0; i < 3; ++i) {
                    context.commit_command(game::RefreshHudCommand::make());
                }
                context.commit_command(game::AddCashCommand::make(2.0));
                context.emit_fact(game::ActionPayload{{"type", "busy"}});
                context.emit_fact(game::ActionPayload{{"type", "busier"}});
                context.trace("busy");
                context.consume_once("busy");
            } else if (hit == 3) {
                context.commit_command(game::RefreshHudCommand::make());
            }
        },
        game::ActionRole::TARGET_PEG);
    // Looks at the frame once the rules above have written to it, in the same phase.
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [&](RuleContext& context) {
            const game::ActionFrame& frame = *context.frame;
            seen.push_back({&frame, frame.commands.size(), frame.facts.size(), frame.trace.size(),
                            !context.consume_once("busy"), frame.result->score});
        },
        game::ActionRole::TARGET_PEG, 10);
    for (int i = 0; i < 3; ++i) {
        resolver.enqueue_root(peg_hit());
    }
    resolver.pump_budgeted();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].frame, seen[0].frame) << "the busy hit's frame is taken up again";
    EXPECT_EQ(seen[2].frame, seen[0].frame);
    EXPECT_EQ(seen[0].commands, 4u);
    EXPECT_EQ(seen[0].facts, 2u);
    EXPECT_EQ(seen[0].trace, 1u);
    EXPECT_FALSE(seen[0].once_key_free);
    struct Quiet {
        size_t index;
        size_t commands;
    };
    for (const Quiet quiet : {Quiet{1, 0}, Quiet{2, 1}}) {
        const Seen& s = seen[quiet.index];
        EXPECT_EQ(s.commands, quiet.commands) << quiet.index;
        EXPECT_EQ(s.facts, 0u) << quiet.index;
        EXPECT_EQ(s.trace, 0u) << quiet.index;
        EXPECT_TRUE(s.once_key_free) << quiet.index;
        EXPECT_DOUBLE_EQ(s.score, 0.0) << quiet.index;
    }
    // The busy hit commits its score, its commands and its cash; the quiet ones only their own.
    EXPECT_EQ(record->types, (std::vector<std::string>{"refresh_hud", "refresh_hud", "refresh_hud",
                                                       "add_cash", "add_score", "refresh_hud"}));
}

TEST_F(ActionResolverTest, KeptFramesAndKeptFramePartsAreNeverReused) {
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [this](RuleContext& context) {
            context.settlement().add_hit_base_score(static_cast<double>(context.frame->action->action_id),
                                                    peg_item);
        },
        game::ActionRole::TARGET_PEG);
    FrameGlance glance;
    glance.keep_parts = true;
    resolver.set_frame_observer(&glance);
    std::vector<GameplayActionRef> hits;
    for (int i = 0; i < 3; ++i) {
        hits.push_back(resolver.enqueue_root(peg_hit()));
    }
    resolver.pump_budgeted();
    // Each kept settlement, result and entry still tells its own action's story.
    ASSERT_EQ(glance.first_entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const double id = static_cast<double>(hits[i]->action_id);
        EXPECT_DOUBLE_EQ(glance.first_entries[i]->value, id);
        EXPECT_EQ(glance.first_entries[i]->source_item, peg_item);
    }
    std::vector<double> scores;
    for (size_t i = 0; i < glance.settlements.size(); ++i) {
        if (glance.seen[i].type == "peg_hit") {
            scores.push_back(glance.results[i]->score);
            ASSERT_EQ(glance.settlements[i]->trace->entries.size(), 1u);
            EXPECT_DOUBLE_EQ(glance.settlements[i]->trace->resolved_score, glance.results[i]->score);
            EXPECT_EQ(glance.settlements[i]->trace->entries.front(), glance.first_entries[scores.size() - 1]);
        }
    }
    EXPECT_EQ(scores, (std::vector<double>{static_cast<double>(hits[0]->action_id),
                                           static_cast<double>(hits[1]->action_id),
                                           static_cast<double>(hits[2]->action_id)}));

    // A frame handed back by resolve_now stays the caller's.
    auto kept = resolver.resolve_now(peg_hit());
    const double kept_score = kept->result->score;
    for (int i = 0; i < 3; ++i) {
        resolver.enqueue_root(peg_hit());
    }
    resolver.pump_budgeted();
    EXPECT_DOUBLE_EQ(kept->result->score, kept_score);
    EXPECT_EQ(kept->action->action_type, "peg_hit");
    EXPECT_EQ(kept->settlement->trace->entries.size(), 1u);
}

// ---- Action trace ----

std::vector<std::string> trace_phases(const std::vector<eng::Dictionary>& entries) {
    std::vector<std::string> phases;
    for (const eng::Dictionary& entry : entries) {
        phases.push_back(entry.get("phase").as_string());
    }
    return phases;
}

TEST_F(ActionResolverTest, TheTraceIsOffByDefaultAndRecordsEachStepWhenOn) {
    bind(
        game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
        [](RuleContext& context) { context.settlement().add_hit_base_score(3.0); },
        game::ActionRole::TARGET_PEG);
    ball_item->damage = 0.0;  // no damage child: one action to read
    resolver.resolve_now(peg_hit());
    EXPECT_FALSE(resolver.trace.is_enabled());
    EXPECT_TRUE(resolver.trace.entries.empty());
    EXPECT_TRUE(frames.frames.back()->result->score_breakdown.empty());

    resolver.trace.enabled = true;
    auto frame = resolver.resolve_now(peg_hit());
    EXPECT_EQ(trace_phases(resolver.trace.entries),
              (std::vector<std::string>{"begin", "before", "replace", "guard", "modify", "result", "commit",
                                        "after"}));
    const auto snapshot = resolver.trace.snapshot();
    const eng::Dictionary& modify = snapshot[4];
    EXPECT_EQ(modify.get("action_id").as_int(), frame->action->action_id);
    // The modify phase lists its participants in pass order: the peg (pass 5) before the ball (6).
    const eng::Array participants = modify.get("participants").as_array();
    ASSERT_GE(participants.size(), 2u);
    EXPECT_EQ(participants[0].as_dictionary().get("role").as_string(), game::ActionRole::TARGET_PEG);
    EXPECT_EQ(participants[1].as_dictionary().get("role").as_string(), game::ActionRole::SOURCE_BALL);
    EXPECT_DOUBLE_EQ(snapshot[5].get("settlement").as_dictionary().get("score").as_float(), 3.0);
    EXPECT_EQ(snapshot[6].get("commands").as_array().size(), 1u);
    // While on, the settlement builds its breakdown.
    EXPECT_EQ(frame->result->score_breakdown.size(), 1u);

    // A snapshot is the caller's: clearing the trace leaves it whole.
    resolver.trace.clear();
    EXPECT_TRUE(resolver.trace.entries.empty());
    EXPECT_EQ(snapshot.size(), 8u);

    // A guarded action's result is its description; it commits nothing and dispatches no modify.
    bind(game::ActionType::PEG_HIT, game::ActionPhase::GUARD,
         [](RuleContext& context) { context.guard("shielded"); });
    resolver.resolve_now(peg_hit());
    EXPECT_EQ(trace_phases(resolver.trace.entries),
              (std::vector<std::string>{"begin", "before", "replace", "guard", "result", "after"}));
    EXPECT_EQ(resolver.trace.entries[4].get("result").as_dictionary().get("guard_reason").as_string(),
              "shielded");
}

// Which phases of a hit anything answers is read once for the phases in a row: a phase that ran
// must not leave the later ones going by the answer read before it, whether it gave the registry
// a binding for them, put another registry in its place, or turned the trace on.
TEST_F(ActionResolverTest, APhaseThatRanIsFollowedByWhatItMadeTheLaterPhasesListen) {
    enum class Change { ADD, SWAP, TRACE };
    for (const Change change : {Change::ADD, Change::SWAP, Change::TRACE}) {
        registry = std::make_shared<game::RuleRegistry>();
        resolver.registry = registry;
        resolver.trace.enabled = false;
        resolver.trace.clear();
        std::vector<std::string> seen;
        const auto later = [&seen](game::ActionPhase phase, const std::string& id) {
            return game::RuleBinding::make(
                id, game::ActionType::PEG_HIT, phase,
                RuleContext::handler([&seen, id](RuleContext&) { seen.push_back(id); }),
                game::ActionRole::TARGET_PEG);
        };
        bool changed = false;
        bind(
            game::ActionType::PEG_HIT, game::ActionPhase::BEFORE,
            [&](RuleContext&) {
                seen.push_back("before");
                if (changed) {
                    return;
                }
                changed = true;
                if (change == Change::ADD) {
                    registry->register_binding(later(game::ActionPhase::GUARD, "guard"));
                    registry->register_binding(later(game::ActionPhase::MODIFY, "modify"));
                } else if (change == Change::SWAP) {
                    auto next = std::make_shared<game::RuleRegistry>();
                    next->register_binding(later(game::ActionPhase::REPLACE, "replace"));
                    next->register_binding(later(game::ActionPhase::MODIFY, "modify"));
                    resolver.registry = next;
                } else {
                    resolver.trace.enabled = true;
                }
            },
            game::ActionRole::TARGET_PEG);
        ball_item->damage = 0.0;  // no damage child: one action to read
        // The first hit changes nothing and learns what the registry answers, so the second starts
        // from a kept answer.
        changed = true;
        resolver.resolve_now(peg_hit());
        changed = false;
        seen.clear();
        resolver.resolve_now(peg_hit());
        if (change == Change::ADD) {
            EXPECT_EQ(seen, (std::vector<std::string>{"before", "guard", "modify"}));
        } else if (change == Change::SWAP) {
            EXPECT_EQ(seen, (std::vector<std::string>{"before", "replace", "modify"}));
        } else {
            EXPECT_EQ(seen, (std::vector<std::string>{"before"}));
            EXPECT_EQ(trace_phases(resolver.trace.entries),
                      (std::vector<std::string>{"before", "replace", "guard", "modify", "result", "after"}));
        }
    }
}

}  // namespace
