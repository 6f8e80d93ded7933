#include "game/actions/rule_context.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/items/run_state.h"
#include "tests/support/actions_fakes.h"

namespace {

using game::ActionFrame;
using game::ActionRole;
using game::ActionTarget;
using game::GameplayAction;
using game::RuleContext;

struct ContextFixture {
    std::shared_ptr<ActionFrame> frame = std::make_shared<ActionFrame>();
    std::shared_ptr<game::Item> relic = test::make_actions_item("relic_1", "relic.lens");
    std::shared_ptr<game::ItemRule> rule = std::make_shared<test::ActionsTestRule>();
    RuleContext ctx;

    ContextFixture() {
        auto action = GameplayAction::make(game::ActionType::PEG_HIT, {{"amount", 3}, {"peg", nullptr}});
        action->targets = {ActionTarget::from_item(ActionRole::BOARD_PEG, test::make_actions_item("peg_a")),
                           ActionTarget::from_item(ActionRole::TARGET_PEG, test::make_actions_item("peg_b")),
                           ActionTarget::from_item(ActionRole::EQUIPPED_RELIC, relic),
                           ActionTarget::from_item(ActionRole::TARGET_PEG, test::make_actions_item("peg_c"))};
        frame->reset(action);
        ctx = RuleContext(frame);
        ctx.bind_owner(frame->targets[2], rule, 0, relic);
    }
};

TEST(RuleContext, ParticipantsAndPayloadAreFoundByRoleAndKey) {
    ContextFixture f;
    ASSERT_NE(f.ctx.primary_peg(), nullptr);
    EXPECT_EQ(f.ctx.primary_peg()->item->id(), "peg_b");  // the first with the role
    EXPECT_EQ(f.ctx.source_ball(), nullptr);
    EXPECT_EQ(f.ctx.landed_bucket(), nullptr);
    EXPECT_EQ(f.ctx.get_payload("amount").as_int(), 3);
    EXPECT_TRUE(f.ctx.get_payload("peg", 7).is_none());  // present as none: none, not the default
    EXPECT_EQ(f.ctx.get_payload("kind", 7).as_int(), 7);
    EXPECT_TRUE(f.ctx.get_fact("type").is_none());
}

TEST(RuleContext, SourceForOwnerNamesOwnerItemRuleAndRole) {
    ContextFixture f;
    f.ctx.owner = ActionTarget::from_item(ActionRole::BOARD_PEG, f.relic);
    auto source = f.ctx.source_for_owner(ActionRole::TARGET_PEG);
    EXPECT_EQ(source->item, f.relic);
    EXPECT_EQ(source->catalog_id, "relic.lens");
    EXPECT_EQ(source->role, "target_peg");
    EXPECT_EQ(source->rule_id, "actions_test_rule");
    EXPECT_EQ(source->keyword_id, "");
    EXPECT_EQ(source->system_label, "");
    EXPECT_EQ(f.ctx.source_for_owner()->role, "board_peg");

    RuleContext ownerless(f.frame);
    auto empty = ownerless.source_for_owner();
    EXPECT_EQ(empty->item, nullptr);
    EXPECT_EQ(empty->catalog_id, "");
    EXPECT_EQ(empty->rule_id, "");
}

TEST(RuleContext, ASourceLetGoComesBackEmptyAndHoldsNoItemMeanwhile) {
    ContextFixture f;
    std::weak_ptr<game::Item> watched;
    {
        auto item = test::make_actions_item("gem_1", "gem.ruby");
        watched = item;
        RuleContext first(f.frame);
        first.bind_owner(ActionTarget::from_item(ActionRole::BOARD_PEG, item), f.rule, 0);
        game::ActionSourceRef source = first.source_for_owner();
        // Every field written, so a field the kept source forgets to empty shows below.
        source->keyword_id = "keyword.burn";
        source->system_label = "a label long enough to live outside the string";
        source->role = "a role long enough to live outside the string itself";
    }
    // The source went back to be reused: it must not keep its item alive while it waits.
    EXPECT_TRUE(watched.expired());

    RuleContext next(f.frame);
    auto owner = ActionTarget::from_item(ActionRole::EQUIPPED_RELIC, f.relic);
    next.bind_owner(owner, f.rule, 0);
    auto reused = next.source_for_owner();
    EXPECT_EQ(reused->item, f.relic);
    EXPECT_EQ(reused->catalog_id, "relic.lens");
    EXPECT_EQ(reused->role, "equipped_relic");
    EXPECT_EQ(reused->rule_id, "actions_test_rule");
    EXPECT_EQ(reused->keyword_id, "");
    EXPECT_EQ(reused->system_label, "");
}

// The resolver binds its context to the frame and the participants it keeps for the phase without
// a share of either; whatever else binds, and any copy of a context, holds a share of its own, so
// it stays valid when the list it was read from lets go.
TEST(RuleContext, ABorrowedFrameOrOwnerIsReadInPlaceAndACopyHoldsItsOwn) {
    ContextFixture f;
    const game::ActionTargetRef& relic_target = f.frame->targets[2];
    const game::ActionTargetRef& peg_target = f.frame->targets[1];
    const long held = relic_target.use_count();
    f.ctx.bind_borrowed_owner(relic_target, f.rule, 0, f.relic);
    EXPECT_EQ(relic_target.use_count(), held - 1);
    EXPECT_EQ(f.ctx.owner.get(), relic_target.get());
    EXPECT_EQ(f.ctx.owner_participant(), relic_target);
    EXPECT_EQ(f.ctx.owner_item(), f.relic.get());
    EXPECT_EQ(f.ctx.source_for_owner()->role, "equipped_relic");
    EXPECT_EQ(f.ctx.bump_owner_state("hits"), 1);
    EXPECT_EQ(f.relic->ensure_state_slot(0).get("hits").as_int(), 1);

    // A copy holds what it reads, and keeps it when the list is emptied.
    RuleContext copy = f.ctx;
    EXPECT_EQ(relic_target.use_count(), held);
    // Binding a holding owner after a borrowed one takes a share again.
    const long peg_held = peg_target.use_count();
    f.ctx.bind_owner(peg_target, f.rule, 0);
    EXPECT_EQ(peg_target.use_count(), peg_held + 1);
    EXPECT_EQ(f.ctx.owner_participant(), peg_target);
    const std::weak_ptr<ActionTarget> watched = relic_target;
    f.frame->targets.clear();
    f.frame->action->targets.clear();
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(copy.owner_item(), f.relic.get());

    // A phase borrows its frame: no share of it is taken, and none is left behind.
    const long frame_held = f.frame.use_count();
    RuleContext phase;
    phase.begin_phase(f.frame, nullptr, nullptr);
    EXPECT_EQ(f.frame.use_count(), frame_held);
    EXPECT_EQ(phase.frame.get(), f.frame.get());
    EXPECT_EQ(phase.action_identity(), f.frame->action.get());
    RuleContext copied_phase = phase;
    EXPECT_EQ(f.frame.use_count(), frame_held + 1);
    phase.end_phase();
    EXPECT_FALSE(phase.frame);
    EXPECT_FALSE(phase.owner);
    EXPECT_EQ(phase.action_identity(), nullptr);
    EXPECT_EQ(copied_phase.frame.get(), f.frame.get());
}

TEST(RuleContext, OwnerStateLivesOnTheOwnerItemOrInAThrowAwayDictionary) {
    ContextFixture f;
    EXPECT_EQ(f.ctx.bump_owner_state("hits"), 1);
    EXPECT_EQ(f.ctx.bump_owner_state("hits", 4), 5);
    f.ctx.set_owner_state("label", "warm");
    EXPECT_EQ(f.relic->ensure_state_slot(0).get("hits").as_int(), 5);
    f.ctx.clear_owner_state("label");
    EXPECT_TRUE(f.ctx.get_owner_state("label", "none").str() == "none");

    // A negative rule index or no owner item: writes go to a scratch dictionary.
    f.ctx.bind_owner(f.frame->targets[2], f.rule, -1, f.relic);
    EXPECT_EQ(f.ctx.bump_owner_state("hits"), 1);
    f.ctx.bind_owner(f.frame->targets[2], f.rule, 0, nullptr);
    EXPECT_EQ(f.ctx.get_owner_state("hits", 0).as_int(), 0);
    EXPECT_EQ(f.relic->ensure_state_slot(0).get("hits").as_int(), 5);
}

TEST(RuleContext, ActionCacheIsSharedWithinTheActionAndSafeWithoutFrame) {
    ContextFixture f;
    RuleContext other(f.frame);
    f.ctx.set_action_cache("hit_score_ball_stat_scores", 12.5);
    EXPECT_TRUE(other.has_action_cache("hit_score_ball_stat_scores"));
    EXPECT_DOUBLE_EQ(other.get_action_cache("hit_score_ball_stat_scores").as_float(), 12.5);

    RuleContext frameless;
    frameless.set_action_cache("k", 1);
    EXPECT_FALSE(frameless.has_action_cache("k"));
    EXPECT_EQ(frameless.get_action_cache("k", 9).as_int(), 9);
    EXPECT_FALSE(frameless.consume_once("k"));
    frameless.settlement().add_hit_score(5);  // goes nowhere, does not crash
    EXPECT_EQ(frameless.stat_registry(), nullptr);
}

TEST(RuleContext, TheHitRecordIsKeptForItsActionButItsValidityIsReadEachTime) {
    ContextFixture f;
    EXPECT_EQ(f.ctx.valid_hit(), nullptr);  // no record
    auto hit = game::HitEvent::make(nullptr, nullptr, true);
    auto action = GameplayAction::make(game::ActionType::PEG_HIT, {{"hit_event", hit}});
    f.frame->reset(action);
    EXPECT_EQ(f.ctx.valid_hit(), hit);  // another action: read anew
    hit->valid = false;
    EXPECT_EQ(f.ctx.valid_hit(), nullptr);
    hit->valid = true;
    EXPECT_EQ(f.ctx.valid_hit(), hit);

    auto invalid = game::HitEvent::make(nullptr, nullptr, false);
    f.frame->reset(GameplayAction::make(game::ActionType::PEG_HIT, {{"hit_event", invalid}}));
    EXPECT_EQ(f.ctx.valid_hit(), nullptr);
    EXPECT_EQ(RuleContext().valid_hit(), nullptr);
}

TEST(RuleContext, OnceKeysShareTheActionScopeAcrossContexts) {
    ContextFixture f;
    RuleContext fact_context(f.frame);
    EXPECT_FALSE(f.ctx.consume_once("relic_1:bonus"));
    EXPECT_TRUE(fact_context.consume_once("relic_1:bonus"));
    EXPECT_FALSE(f.ctx.consume_once("relic_1:bonus", RuleContext::SCOPE_CHAIN));
    EXPECT_FALSE(f.ctx.consume_once(""));
    EXPECT_FALSE(f.ctx.consume_once(""));
}

TEST(RuleContext, RefireCommandsAreFoundForThatVeryBallItem) {
    ContextFixture f;
    auto ball = test::make_actions_item<game::BallItem>("ball_1");
    auto twin = test::make_actions_item<game::BallItem>("ball_1");  // same id, other object
    f.ctx.commit_command(test::ActionsTestCommand::make("add_score", ball));
    EXPECT_FALSE(f.ctx.has_refire_command_for_ball(ball.get()));
    f.ctx.commit_command(test::ActionsTestCommand::make("refire_ball", ball, f.ctx.source_for_owner()));
    EXPECT_TRUE(f.ctx.has_refire_command_for_ball(ball.get()));
    EXPECT_FALSE(f.ctx.has_refire_command_for_ball(twin.get()));
    EXPECT_FALSE(f.ctx.has_refire_command_for_ball(nullptr));
    EXPECT_EQ(f.frame->commands.back()->source_catalog_id, "relic.lens");
    EXPECT_EQ(f.frame->commands.back()->source_rule_id, "actions_test_rule");
}

TEST(RuleContext, RuleValuesResolveThroughTheRunOrStayUnchanged) {
    ContextFixture f;
    EXPECT_EQ(f.ctx.resolve_rule_value(f.rule.get(), "chance", eng::Variant(0.25)).as_float(), 0.25);
    EXPECT_DOUBLE_EQ(f.ctx.resolve_rule_real(f.rule.get(), "chance", 0.25), 0.25);

    game::RunState run;
    run.ensure_rule_value_store().add_modifier("boost", nullptr, nullptr, "chance", "flat_add", 0.5);
    f.ctx.run_state = &run;
    EXPECT_DOUBLE_EQ(f.ctx.resolve_rule_value(f.rule.get(), "chance", eng::Variant(0.25)).as_float(), 0.75);
    EXPECT_DOUBLE_EQ(f.ctx.resolve_rule_real(f.rule.get(), "chance", 0.25), 0.75);
}

TEST(RuleContext, FollowUpsEffectsAndFactsLandOnTheFrame) {
    ContextFixture f;
    auto follow_up = GameplayAction::make(game::ActionType::DESTROY_PAYOUT);
    f.ctx.enqueue_action(follow_up);
    f.ctx.push_effect(nullptr);
    f.ctx.emit_fact(game::ActionPayload{{"type", "custom"}, {"source_item", f.relic}});
    f.ctx.trace("relic.traced", {{"value", 2}});
    ASSERT_EQ(f.frame->after_actions.size(), 1u);
    EXPECT_EQ(f.frame->after_actions[0], follow_up);
    EXPECT_TRUE(f.frame->effects.empty());
    ASSERT_EQ(f.frame->fact_queue.size(), 1u);
    EXPECT_EQ(f.frame->fact_queue[0].get("source_item").item(), f.relic);
    ASSERT_EQ(f.frame->trace.size(), 1u);
    EXPECT_EQ(f.frame->trace[0].get("key").str(), "relic.traced");
    EXPECT_EQ(f.frame->trace[0].get("data").as_dictionary().get("value").as_int(), 2);
}

// The source ball's item is kept for the action, as long as the participant holds that item: an
// item put on it, or a next action on the same context, is read again; a plain item is no ball item.
TEST(RuleContext, TheSourceBallItemIsKeptWhileItsParticipantHoldsIt) {
    ContextFixture f;
    EXPECT_EQ(f.ctx.source_ball_item(), nullptr) << "no source ball";

    auto first = std::make_shared<game::BallItem>();
    auto action = GameplayAction::make(game::ActionType::PEG_HIT, {});
    action->targets = {ActionTarget::from_item(ActionRole::TARGET_PEG, test::make_actions_item("peg_a")),
                       ActionTarget::from_item(ActionRole::SOURCE_BALL, first)};
    f.frame->reset(action);
    EXPECT_EQ(f.ctx.source_ball_item(), first);
    EXPECT_EQ(f.ctx.source_ball_item(), first);

    auto second = std::make_shared<game::BallItem>();
    f.frame->targets[1]->item = second;
    EXPECT_EQ(f.ctx.source_ball_item(), second) << "another item on the participant";
    f.frame->targets[1]->item = test::make_actions_item("not_a_ball");
    EXPECT_EQ(f.ctx.source_ball_item(), nullptr);

    auto next = GameplayAction::make(game::ActionType::PEG_HIT, {});
    next->targets = {ActionTarget::from_item(ActionRole::SOURCE_BALL, first)};
    f.frame->reset(next);
    EXPECT_EQ(f.ctx.source_ball_item(), first) << "the next action";
}

// The auras of every board peg ask the hit peg's item in turn: the answer is kept for the action,
// and a participant given another item mid-action (a transform) is read anew on the next ask.
TEST(RuleContext, TheTargetPegItemIsKeptWhileItsParticipantHoldsIt) {
    ContextFixture f;
    auto first = std::make_shared<game::PegItem>();
    auto action = GameplayAction::make(game::ActionType::PEG_HIT, {});
    action->targets = {ActionTarget::from_item(ActionRole::BOARD_PEG, std::make_shared<game::PegItem>()),
                       ActionTarget::from_item(ActionRole::TARGET_PEG, first)};
    f.frame->reset(action);
    EXPECT_EQ(f.ctx.target_peg_item_ptr(), first.get());
    EXPECT_EQ(f.ctx.target_peg_item_ptr(), first.get());

    auto second = std::make_shared<game::PegItem>();
    f.frame->targets[1]->item = second;
    EXPECT_EQ(f.ctx.target_peg_item_ptr(), second.get()) << "another item on the participant";

    // Without a peg item of its own, the participant's peg is asked, on every read.
    test::ActionsFakePeg peg;
    peg.item = first;
    f.frame->targets[1] = ActionTarget::from_peg(ActionRole::TARGET_PEG, &peg);
    f.frame->targets[1]->item = test::make_actions_item("not_a_peg");
    EXPECT_EQ(f.ctx.target_peg_item_ptr(), first.get());
    peg.item = second;
    EXPECT_EQ(f.ctx.target_peg_item_ptr(), second.get()) << "the peg's new item";

    auto next = GameplayAction::make(game::ActionType::PEG_HIT, {});
    next->targets = {ActionTarget::from_item(ActionRole::SOURCE_BALL, std::make_shared<game::BallItem>())};
    f.frame->reset(next);
    EXPECT_EQ(f.ctx.target_peg_item_ptr(), nullptr) << "the next action has no target peg";
}

}  // namespace
