/*
 * Checks the rules that react when a destroy pays out: stored layers, growing multipliers,
 * counters, auras, repeated payouts and a relic that starts a payout on landing. The helpers wrap
 * a peg or ball destroy in a payout event and resolve it at once as a "destroy_payout" action, so
 * most tests need no hit and can pay out one peg many times. Rules keep their progress in the
 * item's rule state and publish shared bonuses as global modifiers, and the tests read both. Items
 * must be in place before the rebuild that precedes the payouts.
 */
#include "game/rules/destroy/destroy_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/actions/gameplay_action.h"
#include "game/items/destroy_event.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/destroy/all_item_score_on_destroy_counter.h"
#include "game/rules/destroy/food_destroy_ball_score_aura.h"
#include "game/rules/destroy/retrigger_destroy_payout.h"
#include "game/rules/destroy/score_growth_on_destroy_source_hit_score.h"
#include "game/rules/destroy/self_multiplier_per_destroy_payout.h"
#include "game/rules/destroy/temp_destroy_payout_on_bucket_land.h"
#include "tests/support/rule_families_harness.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

using test::RuleFamiliesHarness;

/// A temporary destroy of the peg in `slot` paid out on the board, its removal blocked.
void pay_out(RuleFamiliesHarness& h, int64_t slot) {
    // Unlike pay_out_peg, this names no ball as the source and also passes the peg and its item in
    // the payload.
    test::ResolverFakePeg& peg = *h.slots[static_cast<size_t>(slot)];
    auto event = std::make_shared<game::PegDestroyEvent>();
    event->init_temp(&peg, game::PegDestroyEvent::Source::UNKNOWN, nullptr, nullptr, nullptr);
    auto payout = game::DestroyPayoutEvent::from_peg_destroy(event);
    // Marks the payout as one whose peg stays on the board, which fits tests that pay out the same
    // slot several times.
    payout->actual_removal_blocked = true;
    game::ActionPayload payload;
    payload.set("destroy_event", game::ActionValue(payout));
    payload.set("destroy_payout_event", game::ActionValue(payout));
    // The cast stores the pointer as the board's own peg type and not as the type of the test
    // double.
    payload.set("peg", game::ActionValue(static_cast<game::PegActor*>(&peg)));
    payload.set("excluded_peg_item", game::ActionValue(peg.item));
    h.resolver.resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
}

/// Pays out a temporary destroy of the peg in `slot`, as the board does after a peg breaks.
game::ActionFrameRef pay_out_peg(RuleFamiliesHarness& h, int64_t slot) {
    auto event = std::make_shared<game::PegDestroyEvent>();
    event->init_temp(h.slots[static_cast<size_t>(slot)].get(), game::PegDestroyEvent::Source::BALL, nullptr,
                     nullptr, nullptr);
    auto payout = game::DestroyPayoutEvent::from_peg_destroy(event);
    game::ActionPayload payload;
    // Both keys hold the same payout object, so a rule sees the same event whichever key it reads.
    payload.set("destroy_event", game::ActionValue(payout));
    payload.set("destroy_payout_event", game::ActionValue(payout));
    return h.resolver.resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
}

game::ActionFrameRef pay_out_ball(RuleFamiliesHarness& h, test::ResolverFakeBall& ball) {
    // Ball destroys travel under the same action name and keys as peg destroys; only the event
    // says which kind it is.
    auto payout = game::DestroyPayoutEvent::from_ball_destroy(game::DestroyEvent::make_temp(&ball));
    game::ActionPayload payload;
    payload.set("destroy_event", game::ActionValue(payout));
    payload.set("destroy_payout_event", game::ActionValue(payout));
    return h.resolver.resolve_now(game::GameplayAction::make("destroy_payout", std::move(payload)));
}

TEST(DestroyPayoutRules, StoredDestroyLayersGoIntoTheNextHitOnly) {
    RuleFamiliesHarness h;
    auto ember =
        h.place_peg_with(4, "peg.ember", std::make_shared<game::ScoreGrowthOnDestroySourceHitScore>());
    h.place_peg_with(10, "peg.stone");
    h.place_peg_with(11, "peg.stone");
    auto& ball = h.add_ball(10.0);
    h.rebuild();
    for (int i = 0; i < 3; ++i) {
        pay_out(h, 10);
    }
    EXPECT_EQ(ember->ensure_state_slot(0).get("layers").as_int(), 3);
    // Three layers at 15 each make 45. The ball hits a stone peg and not the ember, so the stored
    // layers go into the next hit wherever it lands, and the helper picks out the part that came
    // from the ember.
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::hit_score_from(h.hit(ball, 11), ember), 45.0);
    // Spending the layers removes the key instead of setting it to zero, and the next hit gets
    // nothing from the ember.
    EXPECT_FALSE(ember->ensure_state_slot(0).has("layers"));
    EXPECT_DOUBLE_EQ(RuleFamiliesHarness::hit_score_from(h.hit(ball, 11), ember), 0.0);
}

TEST(DestroyPayoutRules, ThePegMultiplierGrowsWithEveryPayoutAndItsBadgeSaysSo) {
    RuleFamiliesHarness h;
    auto rule = std::make_shared<game::SelfMultiplierPerDestroyPayout>();
    auto vulture = h.place_peg_with(4, "peg.vulture", rule);
    h.place_peg_with(10, "peg.stone");
    h.rebuild();
    for (int i = 0; i < 3; ++i) {
        pay_out(h, 10);
    }
    // Three payouts at 0.15 on a base of 1 give 1.45.
    EXPECT_NEAR(vulture->get_multiplier_value(h.board.get_stat_modifier_registry()), 1.45, 1e-9);
    // This is the text from the second payout, when the multiplier stood at 1.30.
    EXPECT_TRUE(h.board.shown("multiplier 1.3"));
    auto text = game::RuleTextContext::make(vulture.get(), rule, 0, &h.board.run);
    const auto badges = rule->get_state_badges(*text);
    // Stops here if the number of badges is wrong, because the next line indexes the second one.
    ASSERT_EQ(badges.size(), 2u);
    // The badge shows the growth alone, 0.45, and not the full multiplier of 1.45.
    EXPECT_EQ(badges[1]->current_value.as_string(), "0.45");
}

TEST(DestroyPayoutRules, RetriggeredPayoutsResolveOncePerRelicMoreAndCopiesNeverRepeat) {
    // The resolutions are 1 + relics x extra. Two relics with one extra each give 3; if copies
    // were repeated too, there would be more.
    for (const auto& [relics, extra, resolutions] :
         std::vector<std::tuple<int, int64_t, int64_t>>{{1, 1, 2}, {2, 1, 3}, {1, 0, 1}, {1, 2, 3}}) {
        RuleFamiliesHarness h;
        // The counter counts every payout that resolves, bonus copies included.
        auto counter = h.add_relic(std::make_shared<game::AllItemScoreOnDestroyCounter>());
        for (int i = 0; i < relics; ++i) {
            auto retrigger = std::make_shared<game::RetriggerDestroyPayout>();
            retrigger->extra_triggers = extra;
            h.add_relic(retrigger);
        }
        auto& ball = h.add_ball();
        h.place_peg_with(3, "peg.plain");
        h.rebuild();
        pay_out_peg(h, 3);
        EXPECT_EQ(counter->rule_state[0].get("count").as_int(), resolutions) << relics << " x " << extra;
        // The counter is not reset between the two payouts, so the ball's resolutions come on top
        // of the peg's and double the total.
        pay_out_ball(h, ball);
        EXPECT_EQ(counter->rule_state[0].get("count").as_int(), 2 * resolutions) << "ball payouts too";
    }
}

TEST(DestroyPayoutRules, DestroyCounterAddsItsXEffectStepToEveryBallsScore) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto counter_rule = std::make_shared<game::AllItemScoreOnDestroyCounter>();
    // Two counted destroys make one step, so the peg payouts below come in pairs.
    counter_rule->events_per_trigger = 2;
    counter_rule->ball_destroy = false;
    auto counter = h.add_relic(counter_rule);
    auto& ball = h.add_ball();
    h.place_peg_with(3, "peg.plain");
    h.rebuild();
    pay_out_ball(h, ball);  // ball destroys are switched off
    pay_out_peg(h, 3);
    // Still zero after one ball and one peg: had the ball counted, the pair would be complete and
    // the bonus already 1.
    EXPECT_DOUBLE_EQ(h.global_value("all_item_score_on_destroy_counter"), 0.0);
    pay_out_peg(h, 3);
    EXPECT_DOUBLE_EQ(h.global_value("all_item_score_on_destroy_counter"), 1.0);
    EXPECT_TRUE(h.board.shown("+1 Score"));

    // A flat +2 on every x effect makes the next step 3; the layers still grow by one.
    h.board.run.ensure_rule_value_store().add_modifier("test_x", nullptr, nullptr, "x_effect", "flat_add",
                                                       2.0);
    pay_out_peg(h, 3);
    pay_out_peg(h, 3);
    // The second step adds 3 to the 1 already earned. The first layer keeps its old value; two
    // layers at 3 would give 6.
    EXPECT_DOUBLE_EQ(h.global_value("all_item_score_on_destroy_counter"), 4.0);
    EXPECT_TRUE(h.board.shown("+3 Score"));
    EXPECT_EQ(counter->rule_state[0].get("layers").as_int(), 2);
    EXPECT_DOUBLE_EQ(counter->rule_state[0].get("bonus").as_float(), 4.0);
    // The ball's own 10 plus the shared bonus of 4.
    EXPECT_DOUBLE_EQ(ball.carried_item->get_stat_value("score", h.board.get_stat_modifier_registry()), 14.0);
}

TEST(DestroyPayoutRules, FoodAuraCountsOnlyDestroyedFood) {
    RuleFamiliesHarness h;
    auto aura = h.add_relic(std::make_shared<game::FoodDestroyBallScoreAura>());
    h.add_ball();
    h.place_peg_with(0, "peg.plain");
    h.place_peg_with(1, "peg.snack")->tags = {game::Item::Tag::FOOD};
    h.rebuild();
    // Five plain payouts are more than the three that are enough for food, so a rule that ignored
    // the tag would show here.
    for (int i = 0; i < 5; ++i) {
        pay_out_peg(h, 0);
    }
    // The rule may have stored nothing or a count of zero, and either is accepted. The empty check
    // comes first because it guards the index.
    EXPECT_TRUE(aura->rule_state.empty() || aura->rule_state[0].get("count", int64_t{0}).as_int() == 0);
    for (int i = 0; i < 3; ++i) {
        pay_out_peg(h, 1);
    }
    // The third food payout completes the first step, worth 1 score.
    EXPECT_DOUBLE_EQ(h.global_value("food_destroy_ball_score_aura"), 1.0);
    EXPECT_EQ(h.board.run.ensure_stat_modifier_registry()
                  .get_global_modifier("food_destroy_ball_score_aura")
                  ->target_scope,
              "all_balls");
}

TEST(DestroyPayoutRules, EveryLandingPaysOutABlockedTemporaryDestroyOfItsBall) {
    test::ScopedShippedTexts shipped_texts;
    RuleFamiliesHarness h;
    auto& bucket = h.add_bucket(2.0);
    auto& ball = h.add_ball();
    h.add_relic(std::make_shared<game::TempDestroyPayoutOnBucketLand>());
    h.rebuild();
    const auto frame = h.land(ball, bucket);
    EXPECT_TRUE(h.board.shown("Temp Destroy"));
    ASSERT_FALSE(frame->after_actions.empty());
    // Without this flag the test would pass when no payout is found, since the checks in the loop
    // would never run.
    bool paid = false;
    // The landing does not return the payout directly; it is looked for among the actions that
    // follow the landing in its frame.
    for (const auto& child : frame->after_actions) {
        if (child && child->action_type == "destroy_payout") {
            auto payout = child->payload.get("destroy_payout_event").object<game::DestroyPayoutEvent>();
            ASSERT_TRUE(payout);
            EXPECT_TRUE(payout->is_ball_destroy());
            EXPECT_TRUE(payout->is_temp_destroy());
            // The ball counts as destroyed for the payout but is not taken off the board.
            EXPECT_TRUE(payout->actual_removal_blocked);
            paid = true;
        }
    }
    EXPECT_TRUE(paid);
    // The board is not asked to destroy the ball either, so the relic reaches the payout without
    // that command.
    EXPECT_FALSE(h.board.logged("destroy_ball_temp:Temp Destroy:5"));
}

}  // namespace
