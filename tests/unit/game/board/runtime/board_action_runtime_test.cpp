/*
 * Tests how the board's actions are queued, given records and sources, and resolved within a
 * budget per physics frame, along with the work the runtime itself delays: relay chains and
 * neutron star pulses. Actions enter through the runtime and wait in the resolver until a pump
 * resolves them, so the tests change the world between those two points to see what is read late.
 * The delayed effects move on as a test steps the fixture's frames. The registry test rebuilds the
 * rules from loadout, balls and buckets and counts the bindings by rule id.
 */
#include "game/board/runtime/board_action_runtime.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/actions/action_frame.h"
#include "game/actions/action_status.h"
#include "game/actions/board/action_frame_observer.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/actions/event_record.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/bucket.h"
#include "game/items/bucket_item.h"
#include "game/items/hit_event.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/generated_rules_source.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_registry.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/resolver_fake_board.h"
#include "tests/support/scoped_keyword_definitions.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

// A physics frame may resolve 512 actions however many pumps it has. Of the 600 queued here, the
// first frame leaves 600 - 512 = 88, and the second frame clears them.
TEST(BoardActionRuntime, PumpsOfOnePhysicsFrameShareItsActionBudget) {
    test::BoardRuntimeFixture board;
    game::BoardActionRuntime& actions = *board.controller.actions();
    ASSERT_NE(board.controller.action_resolver(), nullptr);
    EXPECT_EQ(board.controller.action_resolver(), actions.action_resolver().get());
    // With 0 here time does not cut the pump short: the full 512 still resolve, so the counts
    // below do not depend on the machine's speed.
    board.controller.action_resolver()->max_action_pump_usec = 0;
    for (int index = 0; index < 600; ++index) {
        actions.notify_cash_gained(1.0);
    }
    // The stage's step and then the board's own step make up one frame; repeating the pair further
    // down opens a fresh budget.
    board.stage.process_physics(eng::Stage::PHYSICS_STEP);
    board.controller.physics_step().run_physics_frame();
    EXPECT_EQ(board.controller.action_resolver()->pending_action_count(), 88u);
    // The landing's pump in the same frame gets what is left of the 512: nothing.
    EXPECT_EQ(actions.pump_action_queue(-5), 0);
    board.stage.process_physics(eng::Stage::PHYSICS_STEP);
    board.controller.physics_step().run_physics_frame();
    EXPECT_FALSE(actions.has_pending_actions());
}

TEST(BoardActionRuntime, QueuedLandingsKeepIdentitiesOnly) {
    test::BoardRuntimeFixture board;
    game::BoardActionRuntime& actions = *board.controller.actions();
    auto action = game::GameplayAction::make("ball_dropped");
    actions.enqueue_action(action);
    // An action raised without a record is given one when it is queued.
    EXPECT_TRUE(action->payload.has("event_record"));
    EXPECT_FALSE(action->payload.has("ball"));
    // An action that already carries a record is queued unchanged.
    auto carried = game::GameplayAction::make("peg_hit");
    const game::ActionPayload empty;
    auto record = game::EventRecord::make("peg_hit", nullptr, empty);
    carried->payload.set("event_record", game::ActionValue(record));
    // An extra key shows that the payload is left as it was when a record is already there.
    carried->payload.set(game::PayloadKey::unchecked("note"), 3);
    actions.enqueue_action(carried);
    EXPECT_EQ(carried->payload.get("event_record").object<game::EventRecord>(), record);
    EXPECT_TRUE(carried->payload.has(game::PayloadKey::unchecked("note")));
}

/// The source of every action that resolves, in order.
class SourceLog : public game::ActionFrameObserver {
public:
    void record_action_frame(const std::shared_ptr<game::ActionFrame>& frame) override {
        // Other action types are filtered out, so the indices in `sources` match the order of the
        // cash gains.
        if (frame && frame->action && frame->action->action_type == "cash_gain") {
            sources.push_back(frame->action->source);
        }
    }
    // Holds the references themselves, not copies of their fields, so a test can compare identity
    // and alter the shared source.
    std::vector<game::ActionSourceRef> sources;
};

// Actions under one label share a single source object, which is why anything written into it
// would show up in later actions. The runtime must notice such a change and make a new source:
// after rule_id is set to "changed", the third gain gets another object with an empty rule_id and
// the same "cash" label.
TEST(BoardActionRuntime, ActionsRaisedUnderOneSystemLabelShareTheirSourceWhileItReadsAsThatLabel) {
    test::BoardRuntimeFixture board;
    game::BoardActionRuntime& actions = *board.controller.actions();
    game::ActionResolver& resolver = *board.controller.action_resolver();
    SourceLog log;
    resolver.set_frame_observer(&log, false);
    actions.notify_cash_gained(1.0);
    actions.notify_cash_gained(2.0);
    resolver.pump_budgeted();
    ASSERT_EQ(log.sources.size(), 2u);
    ASSERT_NE(log.sources[0], nullptr);
    EXPECT_EQ(log.sources[0], log.sources[1]);
    EXPECT_EQ(log.sources[0]->system_label, "cash");

    // A source changed against the rule is not handed out again.
    log.sources[0]->rule_id = "changed";
    actions.notify_cash_gained(3.0);
    resolver.pump_budgeted();
    ASSERT_EQ(log.sources.size(), 3u);
    EXPECT_NE(log.sources[2], log.sources[0]);
    EXPECT_TRUE(log.sources[2]->rule_id.empty());
    EXPECT_EQ(log.sources[2]->system_label, "cash");
    // The resolver belongs to the fixture, which outlives `log`, so the observer is detached
    // before `log` is destroyed.
    resolver.set_frame_observer(nullptr);
}

// Whether the action kept its live objects in its payload or only in its record, an actor freed
// while it waited reads as none when it resolves, and one still alive reads as itself.
TEST(BoardActionRuntime, AnActorFreedWhileItsActionWaitedReadsAsNoneWhenItResolves) {
    test::BoardRuntimeFixture board;
    game::BoardActionRuntime& actions = *board.controller.actions();
    game::ActionResolver& resolver = *board.controller.action_resolver();
    // Lives on the stack past the pump, as the control: a link to a living actor must survive the
    // checks that clear the freed ones.
    test::ResolverFakePeg kept;
    kept.item = std::make_shared<game::PegItem>();
    auto freed_peg = std::make_unique<test::ResolverFakePeg>();
    freed_peg->item = std::make_shared<game::PegItem>();
    auto freed_ball = std::make_unique<test::ResolverFakeBall>();
    freed_ball->carried_item = std::make_shared<game::BallItem>();
    // A cash gain keeps its payload as raised; a drop keeps its ball only in its record.
    auto gain = game::GameplayAction::make(
        "cash_gain", {{"peg", game::ActionValue(freed_peg.get())}, {"source_peg", game::ActionValue(&kept)}});
    auto drop = game::GameplayAction::make("ball_dropped", {{"ball", game::ActionValue(freed_ball.get())},
                                                            {"source_peg", game::ActionValue(&kept)}});
    actions.enqueue_action(gain);
    actions.enqueue_action(drop);
    // Freed after queuing and before the pump, which is when a waiting action could be left with a
    // pointer to a dead actor.
    freed_peg.reset();
    freed_ball.reset();
    resolver.pump_budgeted();
    ASSERT_EQ(gain->status, game::ActionStatus::FINISHED);
    ASSERT_EQ(drop->status, game::ActionStatus::FINISHED);
    for (const game::GameplayActionRef& resolved : {gain, drop}) {
        SCOPED_TRACE(resolved->action_type);
        for (const game::PayloadKey key : {game::PayloadKey("peg"), game::PayloadKey("ball")}) {
            const game::ActionValue* value = resolved->payload.lookup(key);
            // A missing key and a key holding none both count as none, which lets one loop cover
            // both actions even though each was raised with just one of the two keys.
            EXPECT_TRUE(value == nullptr || value->is_none()) << key.name();
        }
        const game::ActionValue* source = resolved->payload.lookup("source_peg");
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->actor<game::PegActor>(), &kept);
    }
    EXPECT_TRUE(gain->payload.has("peg")) << "a key the action was raised with stays, with none";
}

TEST(BoardActionRuntime, EachActionListsTheRelicsAsTheRunStandsAndTellsTheEquippedOnesTheBoard) {
    test::BoardRuntimeFixture board;
    game::ActionResolver& resolver = *board.controller.action_resolver();
    // Collects the participants of a throwaway cash gain and keeps those in the equipped relic
    // role. Relics acting from the bag come under this role too, so the list holds both kinds.
    const auto relics_listed = [&] {
        std::vector<const game::Item*> listed;
        for (const game::ActionTargetRef& participant :
             resolver.collector.collect(*game::GameplayAction::make("cash_gain"))) {
            if (participant && participant->role == game::ActionRole::EQUIPPED_RELIC.name()) {
                listed.push_back(participant->item.get());
            }
        }
        return listed;
    };
    // The same list put together from the controller's two queries, equipped relics first and bag
    // relics after; the collector must agree with it in content and in order.
    const auto relics_asked_apart = [&] {
        std::vector<const game::Item*> listed;
        for (const auto& relic : board.controller.event_relics()) {
            listed.push_back(relic.get());
        }
        for (const auto& relic : board.controller.active_bag_relics()) {
            listed.push_back(relic.get());
        }
        return listed;
    };
    auto equipped = std::make_shared<game::RelicItem>();
    auto in_bag = std::make_shared<game::RelicItem>();
    // Active in the bag but absent from equipped_relic_ids, so it is listed by its flag alone.
    in_bag->set_active_in_bag(true);
    board.run.item_pool.push_back(equipped);
    board.run.item_pool.push_back(in_bag);
    board.run.equipped_relic_ids.push_back(equipped->id());
    game::GameplayBoard* const told = &board.controller;

    EXPECT_EQ(relics_listed(), (std::vector<const game::Item*>{equipped.get(), in_bag.get()}));
    EXPECT_EQ(relics_listed(), relics_asked_apart());
    // The relics went into the pool by plain push_back, so this link was set by the listing calls
    // above.
    EXPECT_EQ(equipped->board, told);
    EXPECT_EQ(in_bag->board, nullptr) << "a relic acting from the bag is not told the board";

    // Between two actions the run equips another relic and the bag one stops acting.
    auto later = std::make_shared<game::RelicItem>();
    board.run.item_pool.push_back(later);
    board.run.equipped_relic_ids.push_back(later->id());
    // Nothing is told of these changes, so the next listing is right only if it reads the run's
    // state afresh.
    in_bag->set_active_in_bag(false);
    EXPECT_EQ(relics_listed(), (std::vector<const game::Item*>{equipped.get(), later.get()}));
    EXPECT_EQ(relics_listed(), relics_asked_apart());
    EXPECT_EQ(later->board, told);
}

// set_peg_level returns the levels gained, and 0 for a loss: 3 to 5 gives 2, 5 to 4 gives 0. A
// request for level 0 is raised to 1. Copy and split layers have the same floor, so 0 and -3 both
// come out as 1.
TEST(BoardActionRuntime, PegLevelsNeverDropBelowOneAndReportOnlyGains) {
    test::BoardRuntimeFixture board;
    game::BoardActionRuntime& actions = *board.controller.actions();
    auto* peg = board.controller.pegs()->get_peg_node_at(0);
    ASSERT_NE(peg, nullptr);
    peg->peg_item()->level = 3;
    EXPECT_EQ(actions.set_peg_level(peg, 5), 2);
    EXPECT_EQ(actions.set_peg_level(peg, 4), 0);
    EXPECT_EQ(actions.set_peg_level(peg, 0), 0);
    EXPECT_EQ(peg->peg_item()->level, 1);
    EXPECT_EQ(actions.apply_peg_level_delta(peg, 0), 0);
    EXPECT_EQ(actions.resolve_copy_layers(0), 1);
    EXPECT_EQ(actions.resolve_split_layers(-3), 1);
}

// ---- rule registry -----------------------------------------------------------------------------------

/// Registers one binding under its id; as a generated-rules source it swaps its peg's whole rule
/// list for a fresh copy of itself while the build is walking that list.
class RegistryProbeRule : public game::ItemRule, public game::GeneratedRulesSource {
public:
    std::string id;
    bool regenerates = false;
    explicit RegistryProbeRule(std::string binding_id, bool swaps = false)
        : id(std::move(binding_id)), regenerates(swaps) {}
    std::shared_ptr<game::ItemRule> clone() const override {
        return std::make_shared<RegistryProbeRule>(*this);
    }
    void setup_rules(game::RuleRegistry& registry, game::Item* owner, int64_t rule_index) override {
        // The handler does nothing; the binding is there to be counted by its id and checked for
        // its owner.
        registry.register_binding(
            game::RuleBinding::make(id, game::ActionType::PEG_HIT, game::ActionPhase::MODIFY,
                                    game::RuleContext::handler([](game::RuleContext&) {}))
                ->with_owner(owner, nullptr, rule_index));
    }
    void refresh_generated_rules(game::PegItem& peg_item, game::ItemTemplateSource*,
                                 game::GameplayBoard*) override {
        if (!regenerates) {
            return;
        }
        // Assigning the list drops its reference to this very rule, possibly the last one, so a
        // caller walking the list must hold its own. The replacement is built from `id` before the
        // old list goes, and no member is touched after that.
        peg_item.rules = {std::make_shared<RegistryProbeRule>(id, true)};
    }
};

TEST(BoardActionRuntime, TheBoardRegistryIsTheLoadoutsPlusTheBoardsOwnParticipants) {
    // A keyword registered per item (no shipped keyword with rules is), to see a bucket's own.
    const test::ScopedKeywordDefinitions keywords(std::map<std::string, std::string>{
        {"critical", R"({"keyword_id": "critical", "rules": [{"class": "SturdyPegDestroyGuard"}]})"}});
    test::BoardRuntimeFixture board;
    auto peg = std::make_shared<game::PegItem>();
    peg->catalog_id = "peg.probe";
    peg->rules = {std::make_shared<RegistryProbeRule>("peg_rule", true)};
    // Added without equipping; the peg takes part through the layout entry that follows.
    board.database.add_item(peg, false);
    board.run.peg_layout.push_back({peg->id(), 1});
    auto equipped = test::BoardRuntimeFixture::ball_item("ball_1", false);
    equipped->rules = {std::make_shared<RegistryProbeRule>("equipped_ball_rule")};
    board.database.add_item(equipped, true);
    // Runs once the item and its layout entry are in place, so that the peg is on the board when
    // the registry is rebuilt.
    board.controller.pegs()->setup_pegs();
    auto* bucket = dynamic_cast<game::Bucket*>(board.buckets->get_child(0));
    ASSERT_NE(bucket, nullptr);
    auto bucket_item = std::make_shared<game::BucketItem>();
    bucket_item->catalog_id = "bucket.probe";
    bucket_item->rules = {std::make_shared<RegistryProbeRule>("bucket_rule")};
    bucket_item->behavior_keyword_ids = {"critical"};
    bucket->assign_bucket_item(bucket_item, false);
    // This ball is never added to the database, so its rule can be found only through the balls in
    // play.
    auto spawned = test::BoardRuntimeFixture::ball_item("ball_2", true);
    spawned->rules = {std::make_shared<RegistryProbeRule>("spawned_ball_rule")};
    // The equipped ball is now in the loadout and in play at once, the case in which its rule
    // could be registered twice.
    ASSERT_NE(board.controller.balls()->drop_ball(equipped, {300.0f, 400.0f}), nullptr);
    ASSERT_NE(board.controller.balls()->drop_ball(spawned, {340.0f, 400.0f}), nullptr);

    board.controller.actions()->rebuild_rule_registry();
    const auto registry = board.controller.action_resolver()->registry;
    ASSERT_NE(registry, nullptr);
    // Looking up an absent id in the map gives 0, so each check for 1 below catches a missing
    // binding as well as a duplicate.
    std::map<std::string, int> counts;
    for (const auto& binding : registry->all_bindings()) {
        ++counts[binding->rule_id];
        if (binding->rule_id == "bucket_rule") {
            EXPECT_TRUE(binding->is_owned_by(bucket_item.get())) << binding->rule_id;
        }
    }
    // The old list and its replacement carry the same id, so a count of 2 would mean that both
    // were registered.
    EXPECT_EQ(counts["peg_rule"], 1) << "the regenerated list, registered once";
    EXPECT_EQ(counts["equipped_ball_rule"], 1) << "an equipped ball in play is not registered twice";
    EXPECT_EQ(counts["spawned_ball_rule"], 1);
    EXPECT_EQ(counts["bucket_rule"], 1);
    EXPECT_EQ(counts["system.bucket_ball_base"], 1);
    EXPECT_EQ(counts["system.marked_bucket_multiplier"], 1);
    int bucket_keyword_bindings = 0;
    for (const auto& binding : registry->all_bindings()) {
        // Adds 1 for each binding the bucket item owns apart from its own rule; those come from
        // its "critical" keyword.
        bucket_keyword_bindings +=
            binding->is_owned_by(bucket_item.get()) && binding->rule_id != "bucket_rule";
    }
    EXPECT_GT(bucket_keyword_bindings, 0) << "a bucket item's keyword rules take part too";
}

// ---- relay chains ----------------------------------------------------------------------------------

std::shared_ptr<game::QueueRelayChainCommand> relay(int64_t source_slot, float target_x) {
    auto command = std::make_shared<game::QueueRelayChainCommand>();
    command->source_peg_slot = source_slot;
    // One number serves as target slot, x position and, times ten, bump count, so that a relay can
    // be recognised wherever it appears: relay(1, 1.0f) aims at slot 1 at x 1 with 10 bumps.
    command->target_peg_slots = {static_cast<int64_t>(target_x)};
    command->target_positions = {eng::Vector2(target_x, 0.0f)};
    command->bumps_this_fire = static_cast<int64_t>(target_x) * 10;
    command->animation_seconds = 0.4;
    return command;
}

/// Where each "Relay" text appeared (the x of the target), in order.
struct RelayFixture : test::BoardRuntimeFixture {
    std::vector<float> started;
    game::BoardActionRuntime* actions = nullptr;
    RelayFixture() {
        actions = controller.actions();
        controller.events().feedback_text.connect(
            [this](const std::string& text, eng::Vector2 at, eng::Color) {
                // The exact match keeps other feedback texts out of the list.
                if (text.size() == 5 && text.compare(0, 5, "Relay") == 0) {
                    started.push_back(at.x);
                }
            });
    }
};

TEST(BoardActionRuntime, IdenticalRelaysMergeAndStartInTurnWithOtherKeys) {
    // Needed for the feedback to read "Relay", the word the fixture matches on.
    test::ScopedShippedTexts shipped_texts;
    RelayFixture board;
    // With one group at a time, the relay from slot 9 starts at once and those after it have to
    // wait, where they can merge.
    board.actions->max_relay_groups_in_flight = 1;
    board.actions->queue_relay_chain(*relay(9, 3.0f));
    board.actions->queue_relay_chain(*relay(1, 1.0f));
    auto second_a = relay(1, 1.0f);
    // The bump count is not part of what makes relays identical: this one still merges into the
    // waiting entry, which keeps the first one's 10.
    second_a->bumps_this_fire = 99;
    board.actions->queue_relay_chain(*second_a);
    board.actions->queue_relay_chain(*relay(2, 2.0f));

    const auto waiting = board.actions->waiting_relay_entries();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].count, 2);
    EXPECT_EQ(waiting[0].bumps_this_fire, 10);
    EXPECT_EQ(board.count_vfx("peg.relay_lightning"), 1);

    // 40 frames of 0.05 s make 2 s, enough for four relays of 0.4 s one after another. The merged
    // entry runs once, lets the relay to slot 2 have its turn, then runs again: 3, 1, 2, 1.
    board.frames(40, 0.05);
    const std::vector<float> expected = {3.0f, 1.0f, 2.0f, 1.0f};
    EXPECT_EQ(board.started, expected);
    EXPECT_FALSE(board.actions->has_pending_relay_chains());
    EXPECT_FALSE(board.controller.commands()->has_pending_delayed_ball_spawns());
}

TEST(BoardActionRuntime, RelaysStopAtRoundResetsAndForcedSettles) {
    RelayFixture board;
    board.actions->queue_relay_chain(*relay(1, 1.0f));
    // A running relay also counts as a pending delayed ball spawn, so code waiting on those waits
    // for relays too.
    ASSERT_TRUE(board.controller.commands()->has_pending_delayed_ball_spawns());
    board.controller.reset_round_runtime();
    EXPECT_FALSE(board.actions->has_pending_relay_chains());
    // 0.3 s of the old group's 0.4 s go by, so it is still due to wake after the reset.
    board.frames(3, 0.1);
    board.actions->queue_relay_chain(*relay(2, 2.0f));
    // The old group wakes now and must leave the new group's count alone.
    board.frames(2, 0.1);
    // Now 0.5 s have passed since the old group started and 0.2 s since the new one. A count of 0
    // here would mean that the old group's end was taken off the new group's count.
    EXPECT_EQ(board.actions->relay_groups_in_flight(), 1);
    // Brings the new group to 0.7 s, past its own 0.4 s.
    board.frames(5, 0.1);
    EXPECT_EQ(board.actions->relay_groups_in_flight(), 0);

    game::ShotBudget& budget = *board.controller.shot_budget();
    budget.warnings_enabled = false;
    budget.begin_shot();
    // Once the shot is forced to settle, a relay queued afterwards is turned away instead of
    // waiting.
    budget.force_settle("test");
    board.actions->queue_relay_chain(*relay(3, 3.0f));
    EXPECT_FALSE(board.actions->has_pending_relay_chains());
}

// Relays with equal keys merge, so every field that tells two of them apart must be in the key:
// here source 4, targets 1 and 7, a field left at its default of 0, depth 2 and the item id. The
// bump count is left out.
TEST(BoardActionRuntime, RelayKeyJoinsItsFields) {
    game::BoardActionRuntime::RelayEntry entry;
    entry.source_peg_slot = 4;
    entry.target_peg_slots = {1, 7};
    entry.effect_chain_depth = 2;
    entry.source_item_id = "peg_12";
    EXPECT_EQ(game::BoardActionRuntime::relay_key(entry), "4|1,7|0|2|peg_12");
}

// ---- neutron star pulse ----------------------------------------------------------------------------

struct PulseFixture : test::BoardRuntimeFixture {
    game::BoardActionRuntime* actions = nullptr;
    game::Ball* ball = nullptr;
    PulseFixture() {
        // Effects stay open until a test completes their handle, which lets it choose when a sweep
        // ends.
        hold_vfx = true;
        actions = controller.actions();
        ball = controller.balls()->drop_ball(ball_item(), {300.0f, 400.0f});
        // Taken after the drop, so that the actions the drop queued are left out of queued().
        _baseline = controller.action_resolver()->pending_action_count();
    }
    /// A sweep over pegs 0 and 1 and the first bucket, raised by a hit of the given depth.
    std::shared_ptr<game::QueueNeutronStarPulseCommand> pulse(int64_t depth) {
        game::PegActor* source = controller.pegs()->get_peg_node_at(0);
        auto hit = game::HitEvent::make(ball, source, true, &run);
        // A depth of 0 stands for a direct hit; above 0 the hit came out of a chain, and the pulse
        // then does less.
        hit->effect_chain_depth = depth;
        auto command = game::QueueNeutronStarPulseCommand::make(source, ball, hit);
        command->peg_targets = {game::ActorLink<game::PegActor>(source),
                                game::ActorLink<game::PegActor>(controller.pegs()->get_peg_node_at(1))};
        command->bucket_targets = {
            game::ActorLink<game::BucketActor>(dynamic_cast<game::Bucket*>(buckets->get_child(0)))};
        command->vfx_params = eng::Dictionary{{"sweep_duration", 0.5}};
        command->sweep_start_delay = 0.15;
        return command;
    }
    /// Actions queued since the fixture was made (the drop queues its own).
    size_t queued() { return controller.action_resolver()->pending_action_count() - _baseline; }

private:
    size_t _baseline = 0;
};

// Follows one pulse from its start delay through its hits to the end of its effect, then a second
// one whose effect never reports an end.
TEST(BoardActionRuntime, APulseHitsAfterItsDelayAndDropsRequestsWhileItRuns) {
    PulseFixture board;
    board.actions->queue_neutron_star_pulse(*board.pulse(0));
    ASSERT_TRUE(board.actions->has_pending_neutron_star_pulses());
    board.actions->queue_neutron_star_pulse(*board.pulse(0));  // dropped, not kept for later
    EXPECT_EQ(board.count_vfx("peg.neutron_star_laser_sweep"), 1);
    EXPECT_EQ(board.queued(), 0u) << "nothing before the sweep starts";
    // Twelve frames get past the 0.15 s start delay but not to the end of the effect.
    board.frames(12);
    EXPECT_EQ(board.queued(), 3u) << "both pegs and the bucket, together";
    EXPECT_TRUE(board.actions->has_pending_neutron_star_pulses()) << "the effect is still playing";
    // Completing the handle ends the wait at once, without using up the time limit.
    board.vfx.back()->handle->complete();
    board.frames(2);
    EXPECT_FALSE(board.actions->has_pending_neutron_star_pulses());
    // Still one sweep: the request made during the pulse did not start when it ended.
    EXPECT_EQ(board.count_vfx("peg.neutron_star_laser_sweep"), 1);

    // A pulse from a chained hit only lands; its effect never completes and is waited for until
    // start delay + sweep + 0.25 s.
    board.actions->queue_neutron_star_pulse(*board.pulse(1));
    EXPECT_EQ(board.count_vfx("peg.neutron_star_laser_sweep"), 2);
    board.frames(12);
    // One action more than the 3 from before, not three: the bucket's landing is queued and the
    // two peg hits are left out.
    EXPECT_EQ(board.queued(), 4u);
    // The limit is 0.15 + 0.5 + 0.25 = 0.9 s. After 12 + 36 = 48 frames the pulse is still
    // waiting; 24 more take it past the limit and it is given up.
    board.frames(36);
    EXPECT_TRUE(board.actions->has_pending_neutron_star_pulses());
    board.frames(24);
    EXPECT_FALSE(board.actions->has_pending_neutron_star_pulses());
}

}  // namespace
