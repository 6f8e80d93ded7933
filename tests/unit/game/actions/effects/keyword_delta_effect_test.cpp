/*
 * Checks the effect that adds a pending keyword amount for an item to the current action frame.
 * The tests that apply an effect build a frame and a rule context over it, then read the outcome
 * back from the frame: the pending amounts on one side, the facts that announce them on the other.
 * A fact can be answered by a second context over the same frame, which takes an amount back
 * before granting another. Describing an effect needs no frame at all.
 */
#include "game/actions/effects/keyword_delta_effect.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/actions/action_frame.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/rule_context.h"
#include "game/items/rules/action_type.h"
#include "tests/support/actions_fakes.h"

namespace {

using game::KeywordDeltaEffect;

struct EffectFixture {
    std::shared_ptr<game::ActionFrame> frame = std::make_shared<game::ActionFrame>();
    game::RuleContext ctx;
    std::shared_ptr<game::Item> peg = test::make_actions_item("peg_5", "peg.basic");
    game::ActionSourceRef source = game::ActionSource::from_item(
        test::make_actions_item("relic_1", "relic.aegis"), "equipped_relic", "grant");

    EffectFixture() {
        // The frame gets its action before the context is built over it, so the context starts
        // from a frame already in use.
        frame->reset(game::GameplayAction::make(game::ActionType::PEG_HIT));
        ctx = game::RuleContext(frame);
    }
};

TEST(KeywordDeltaEffect, ApplyingAddsThePendingDeltaAndAnnouncesIt) {
    EffectFixture f;
    auto effect = KeywordDeltaEffect::make(f.peg, "imperishable", 2, f.source);
    // Set between making and applying, because both the pending entry and the fact are expected to
    // carry this position.
    effect->feedback_position = {3.0f, 4.0f};
    effect->apply(f.ctx);

    EXPECT_EQ(f.frame->get_keyword_delta(f.peg.get(), "imperishable"), 2);
    const auto entries = f.frame->remaining_keyword_delta_entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].source, f.source);
    EXPECT_EQ(entries[0].feedback_position, (eng::Vector2{3.0f, 4.0f}));

    ASSERT_EQ(f.frame->fact_queue.size(), 1u);
    const game::ActionPayload& fact = f.frame->fact_queue[0];
    EXPECT_EQ(fact.get("type").as_string(), "keyword_delta_applied");
    EXPECT_EQ(fact.get("keyword_id").as_string(), "imperishable");
    EXPECT_EQ(fact.get("amount").as_int(), 2);
    EXPECT_EQ(fact.get("target_item").item(), f.peg);
    EXPECT_EQ(fact.get("target_item_id").as_string(), "peg_5");
    EXPECT_EQ(fact.get("target_catalog_id").as_string(), "peg.basic");
    EXPECT_EQ(fact.get("feedback_position").value().as_vector2(), (eng::Vector2{3.0f, 4.0f}));
    EXPECT_EQ(fact.get("source_catalog_id").as_string(), "relic.aegis");
    EXPECT_EQ(fact.get("source_rule_id").as_string(), "grant");
}

TEST(KeywordDeltaEffect, NothingHappensWithoutTargetKeywordOrAmount) {
    EffectFixture f;
    // The three calls share one frame, so a single delta or fact let through by any of them, such
    // as the zero amount or the null target, fails the checks below.
    KeywordDeltaEffect::make(f.peg, "imperishable", 0)->apply(f.ctx);
    KeywordDeltaEffect::make(nullptr, "imperishable", 1)->apply(f.ctx);
    KeywordDeltaEffect::make(f.peg, "", 1)->apply(f.ctx);
    EXPECT_TRUE(f.frame->keyword_deltas.empty());
    EXPECT_TRUE(f.frame->facts.empty());
}

// A relic reacting to the fact takes the grant back and grants another keyword instead; only
// what is left is pending at the commit step.
TEST(KeywordDeltaEffect, AReactionCanTakeTheGrantBackAndGrantSomethingElse) {
    EffectFixture f;
    auto ball = test::make_actions_item("ball_1");
    f.ctx.push_effect(KeywordDeltaEffect::make(ball, "imperishable", 3, f.source));
    // Pushing only queues the effect on the frame. No resolver runs here, so the test applies the
    // queued effect by hand.
    f.frame->effects.front()->apply(f.ctx);

    // Taken by value, so the reaction does not depend on the queue's storage while its own effect
    // announces a second fact.
    const game::ActionPayload fact = f.frame->fact_queue.front();
    game::RuleContext reaction(f.frame);
    reaction.fact = fact;
    const auto target = reaction.get_fact("target_item").item();
    // Of the 3 pending, 2 are asked for and 2 come back, which leaves 1. The returned amount, not
    // the requested one, feeds the new grant.
    const int64_t taken = reaction.consume_frame_keyword_delta(target.get(), "imperishable", 2);
    EXPECT_EQ(taken, 2);
    KeywordDeltaEffect::make(target, "regeneration", taken, reaction.source_for_owner())->apply(reaction);

    const auto remaining = f.frame->remaining_keyword_delta_entries();
    ASSERT_EQ(remaining.size(), 2u);
    EXPECT_EQ(remaining[0].keyword_id, "imperishable");
    EXPECT_EQ(remaining[0].amount, 1);
    EXPECT_EQ(remaining[1].keyword_id, "regeneration");
    EXPECT_EQ(remaining[1].amount, 2);
    // One fact for each of the two grants; taking an amount back announces nothing.
    EXPECT_EQ(f.frame->facts.size(), 2u);
}

TEST(KeywordDeltaEffect, DescribesItselfWithItsTarget) {
    auto source = game::ActionSource::from_item(test::make_actions_item("r", "relic.aegis"), "", "grant");
    const auto with_target =
        KeywordDeltaEffect::make(test::make_actions_item("p", "peg.basic"), "imperishable", 2, source)
            ->describe();
    EXPECT_EQ(with_target.get("type").str(), "keyword_delta");
    EXPECT_EQ(with_target.get("source_catalog_id").str(), "relic.aegis");
    EXPECT_EQ(with_target.get("source_rule_id").str(), "grant");
    EXPECT_EQ(with_target.get("target_catalog_id").str(), "peg.basic");
    EXPECT_EQ(with_target.get("keyword_id").str(), "imperishable");
    EXPECT_EQ(with_target.get("amount").as_int(), 2);
    // Describing must cope with a null target, as an effect can be made without one.
    EXPECT_EQ(KeywordDeltaEffect::make(nullptr, "imperishable", 1)->describe().get("target_catalog_id").str(),
              "");
}

}  // namespace
