/*
 * Checks how an ActionFrame holds the working state of one action at a time: once keys, pending
 * keyword deltas, verdicts, facts, effects and commands. Each test works on a frame that reset()
 * has loaded with an action, because reset both takes up the action and clears what the last one
 * left. The verdict and reset tests write through a RuleContext built on the same shared frame and
 * then read the frame itself, so they also cover the path from a rule to the frame.
 */
#include "game/actions/action_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actions/effects/keyword_delta_effect.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "tests/support/actions_fakes.h"

namespace {

using game::ActionFrame;
using game::ActionPayload;
using game::ActionSource;
using game::GameplayAction;

// Shared because a RuleContext is built from the shared pointer, and already reset so that the
// frame has an action before a test touches it.
std::shared_ptr<ActionFrame> frame_for(game::ActionType type = game::ActionType::PEG_HIT) {
    auto frame = std::make_shared<ActionFrame>();
    frame->reset(GameplayAction::make(type));
    return frame;
}

TEST(ActionFrameOnceKeys, EmptyKeysNeverCountAndUsedKeysLastOneAction) {
    auto frame = frame_for();
    // The result tells whether the key was used before: false on first use, true on a repeat. An
    // empty key is not recorded, so asking twice still gives false.
    EXPECT_FALSE(frame->consume_once_key("action", ""));
    EXPECT_FALSE(frame->consume_once_key("action", ""));

    EXPECT_FALSE(frame->consume_once_key("action", "relic.lens:hit"));
    EXPECT_TRUE(frame->consume_once_key("action", "relic.lens:hit"));
    // Another scope is another key space; every scope but "action" shares the chain set.
    EXPECT_FALSE(frame->consume_once_key("chain", "relic.lens:hit"));
    // True although "round" was not asked before: the "chain" call just above recorded the key in
    // the set both scopes use.
    EXPECT_TRUE(frame->consume_once_key("round", "relic.lens:hit"));

    frame->reset(GameplayAction::make(game::ActionType::PEG_HIT));
    EXPECT_FALSE(frame->consume_once_key("action", "relic.lens:hit"));
    EXPECT_TRUE(frame->consume_once_key("chain", "relic.lens:hit"));  // the chain set survives reset
}

TEST(ActionFrameKeywordDeltas, DeltasAddUpPerItemAndKeywordKeepingFirstSourceAndPosition) {
    auto frame = frame_for();
    auto ball = test::make_actions_item("ball_1", "ball.standard");
    auto first_source = ActionSource::from_item(test::make_actions_item("relic_1"));
    auto later_source = ActionSource::from_item(test::make_actions_item("relic_2"));

    frame->add_keyword_delta(ball, "regeneration", 2, first_source, {5.0f, 6.0f}, "Regen");
    // Adds to the same entry, 2 + 1 = 3. Arguments left at their defaults must not wipe the
    // source, position and text already stored.
    frame->add_keyword_delta(ball, "regeneration", 1);  // no source, unset position, no text
    auto remaining = frame->remaining_keyword_delta_entries();
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining[0].amount, 3);
    EXPECT_EQ(remaining[0].source, first_source);
    EXPECT_EQ(remaining[0].feedback_position, (eng::Vector2{5.0f, 6.0f}));
    EXPECT_EQ(remaining[0].feedback_text, "Regen");

    // A delta that does bring a source and a text replaces the stored ones; only missing values
    // leave them as they were.
    frame->add_keyword_delta(ball, "regeneration", 1, later_source, {1.0f, 1.0f}, "More");
    remaining = frame->remaining_keyword_delta_entries();
    EXPECT_EQ(remaining[0].source, later_source);
    EXPECT_EQ(remaining[0].feedback_text, "More");

    // Ignored: no item, no keyword, nothing to add.
    frame->add_keyword_delta(nullptr, "regeneration", 1);
    frame->add_keyword_delta(ball, "", 1);
    frame->add_keyword_delta(ball, "imperishable", 0);
    EXPECT_EQ(frame->remaining_keyword_delta_entries().size(), 1u);
}

TEST(ActionFrameKeywordDeltas, EntriesListItemsThenKeywordsInFirstDeltaOrderAboveZeroOnly) {
    auto frame = frame_for();
    auto a = test::make_actions_item("a");
    auto b = test::make_actions_item("b");
    // The adds alternate between the items on purpose: b's "imperishable" comes before a's
    // "regeneration", yet the list below groups by item and puts both of a's entries first.
    frame->add_keyword_delta(a, "imperishable", 1);
    frame->add_keyword_delta(b, "imperishable", 1);
    frame->add_keyword_delta(a, "regeneration", 1);
    frame->add_keyword_delta(b, "regeneration", 2);
    frame->add_keyword_delta(b, "regeneration", -2);  // back to 0: pending nothing
    const auto remaining = frame->remaining_keyword_delta_entries();
    // Four item and keyword pairs were touched, but b's "regeneration" went 2 - 2 = 0 and is left
    // out, so three remain.
    ASSERT_EQ(remaining.size(), 3u);
    EXPECT_EQ(remaining[0].target_item, a);
    EXPECT_EQ(remaining[0].keyword_id, "imperishable");
    EXPECT_EQ(remaining[1].target_item, a);
    EXPECT_EQ(remaining[1].keyword_id, "regeneration");
    EXPECT_EQ(remaining[2].target_item, b);
    EXPECT_EQ(remaining[2].keyword_id, "imperishable");
}

TEST(ActionFrameKeywordDeltas, ConsumingTakesAtMostWhatIsPendingAndNothingFromADebt) {
    auto frame = frame_for();
    auto peg = test::make_actions_item("peg_1");
    frame->add_keyword_delta(peg, "imperishable", 3);
    // Asks for 5 with 3 pending: the call returns the 3 it could take and leaves 0, not -2.
    EXPECT_EQ(frame->consume_keyword_delta(peg.get(), "imperishable", 5), 3);
    EXPECT_EQ(frame->get_keyword_delta(peg.get(), "imperishable"), 0);

    // A negative delta on an empty balance is kept as a debt of -1. Consuming returns 0 and leaves
    // the debt in place, neither deepening nor clearing it.
    frame->add_keyword_delta(peg, "imperishable", -1);
    EXPECT_EQ(frame->consume_keyword_delta(peg.get(), "imperishable", 2), 0);
    EXPECT_EQ(frame->get_keyword_delta(peg.get(), "imperishable"), -1);

    frame->add_keyword_delta(peg, "regeneration", 4);
    EXPECT_EQ(frame->consume_keyword_delta(peg.get(), "regeneration", 0), 0);
    // A negative request must not work as a refund, which would raise the pending 4 to 7. The
    // final 4 - 1 = 3 shows that only the last call took anything.
    EXPECT_EQ(frame->consume_keyword_delta(peg.get(), "regeneration", -3), 0);
    EXPECT_EQ(frame->consume_keyword_delta(peg.get(), "missing", 3), 0);
    EXPECT_EQ(frame->consume_keyword_delta(peg.get(), "regeneration", 1), 1);
    EXPECT_EQ(frame->get_keyword_delta(peg.get(), "regeneration"), 3);
}

TEST(ActionFrameKeywordDeltas, ItemsWithoutInstanceIdKeepSeparateDeltasAndNeverGetAnIdFromIt) {
    auto frame = frame_for();
    // Both items have an empty instance id and the same catalog id, so a lookup by either would
    // merge their deltas into 1 + 2 = 3.
    auto first = test::make_actions_item("", "peg.basic");
    auto second = test::make_actions_item("", "peg.basic");
    frame->add_keyword_delta(first, "imperishable", 1);
    frame->add_keyword_delta(second, "imperishable", 2);
    EXPECT_EQ(frame->get_keyword_delta(first.get(), "imperishable"), 1);
    EXPECT_EQ(frame->get_keyword_delta(second.get(), "imperishable"), 2);
    // Reads the field directly, since calling id() gives the item an id and would hide whether the
    // frame had done so.
    EXPECT_TRUE(first->item_instance_id.empty());

    // An item given its id later in the action is still the same entry.
    first->id();
    // Goes on the existing entry, 1 + 1 = 2. If the new id opened another entry, the count below
    // would be 3.
    frame->add_keyword_delta(first, "imperishable", 1);
    EXPECT_EQ(frame->get_keyword_delta(first.get(), "imperishable"), 2);
    EXPECT_EQ(frame->remaining_keyword_delta_entries().size(), 2u);
}

TEST(ActionFrameVerdicts, ReplacementsJoinInFilingOrderAndGuardAndCancelCoexist) {
    auto frame = frame_for();
    game::RuleContext ctx(frame);
    auto r1 = GameplayAction::make("peg_hit");
    auto r2 = GameplayAction::make("bucket_land");
    auto r3 = GameplayAction::make("cash_gain");
    EXPECT_FALSE(frame->has_guard());
    // Two replacements in one call make one contribution, which is why the guard filed next sits
    // at index 1 below.
    ctx.replace_with({r1, r2});
    ctx.guard("escape_pod");
    ctx.cancel();
    ctx.replace_with({r3});
    // The guard and the cancel filed in between neither end the collecting nor drop r3.
    EXPECT_EQ(frame->replacements(), (std::vector<game::GameplayActionRef>{r1, r2, r3}));
    EXPECT_TRUE(frame->has_guard());
    EXPECT_TRUE(frame->has_cancel());
    EXPECT_EQ(frame->contributions[1]->guard_reason, "escape_pod");
}

TEST(ActionFrame, FactsAndEffectsIgnoreEmptyInput) {
    auto frame = frame_for();
    frame->emit_fact(ActionPayload{});
    frame->enqueue_effect(nullptr);
    frame->enqueue_command(nullptr);
    EXPECT_TRUE(frame->facts.empty());
    EXPECT_TRUE(frame->fact_queue.empty());
    EXPECT_TRUE(frame->effects.empty());
    EXPECT_TRUE(frame->commands.empty());

    // A payload with content lands in both the list of facts and the queue.
    frame->emit_fact(ActionPayload{{"type", "keyword_delta_replaced"}});
    EXPECT_EQ(frame->facts.size(), 1u);
    EXPECT_EQ(frame->fact_queue.size(), 1u);
}

TEST(ActionFrame, ResetTakesUpTheNextActionFromScratch) {
    auto frame = std::make_shared<ActionFrame>();
    auto peg = test::make_actions_item("peg_1");
    auto first = GameplayAction::make(game::ActionType::PEG_HIT);
    // Targets are put on the action before reset, which carries them over into the frame.
    first->targets.push_back(game::ActionTarget::from_item(game::ActionRole::TARGET_PEG, peg));
    frame->reset(first);
    game::RuleContext ctx(frame);
    ctx.settlement().add_hit_score(5);
    ctx.set_action_cache("hit_score_ball_stat_scores", 3.0);
    ctx.commit_command(test::ActionsTestCommand::make("add_score", nullptr));
    ctx.trace("rule.trace", {{"rule_id", "x"}});
    ctx.add_frame_keyword_delta(peg, "imperishable", 1);
    frame->phase = game::ActionPhase::MODIFY;
    frame->result->score = 5;
    // Shows that the first action's target did reach the frame, so the empty list after the second
    // reset means it was removed.
    ASSERT_EQ(frame->targets.size(), 1u);

    auto second = GameplayAction::make(game::ActionType::BUCKET_LAND);
    frame->reset(second);
    EXPECT_EQ(frame->action, second);
    EXPECT_EQ(frame->phase, "intent");
    EXPECT_TRUE(frame->targets.empty());
    EXPECT_TRUE(frame->settlement->trace->entries.empty());
    EXPECT_DOUBLE_EQ(frame->result->score, 0.0);
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(frame->trace.empty());
    // Asked through the context made before the reset: it still looks at the same frame, and so
    // sees the emptied cache.
    EXPECT_FALSE(ctx.has_action_cache("hit_score_ball_stat_scores"));
    EXPECT_TRUE(frame->remaining_keyword_delta_entries().empty());
}

}  // namespace
